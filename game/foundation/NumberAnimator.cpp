/*
 * Animates a number by letting a tween write Value and then rendering it through the formatter at
 * each update. At most one tween runs per animator, and its callbacks work on the animator's own
 * members.
 */
#include "game/foundation/NumberAnimator.h"

#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Utilities {

std::string NumberAnimator::DefaultFormatter(int value) {
  // Widened before taking the magnitude, because that of the smallest int does not fit in an int.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "12345" that is at index
    // 2, giving "12,345". The i > 0 test keeps "123" from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return value < 0 ? "-" + grouped : grouped;
}

NumberAnimator::NumberAnimator(engine::ui::Text* text, float updateDuration, Formatter formatter)
    : duration(updateDuration), text_(text), textFormatter(formatter ? std::move(formatter) : Formatter(&DefaultFormatter)) {}

// The tween's callbacks capture this, so it must not outlive the animator.
NumberAnimator::~NumberAnimator() { currentTweener.Kill(); }

std::string NumberAnimator::getText() const {
  engine::ui::Text* text = text_.get();
  return text ? text->text() : std::string{};
}

void NumberAnimator::setText(const std::string& text) const {
  if (engine::ui::Text* widget = text_.get()) widget->setText(text);
}

void NumberAnimator::InitializeValue(int value) {
  Value = value;
  setText(textFormatter(Value));
}

void NumberAnimator::UpdateValue(int value) {
  // Killed first, or two tweens would write Value in turn. A count to 250 stopped at 180 continues
  // from 180.
  currentTweener.Kill();
  currentTweener = engine::tween::To(std::function<int()>([this] { return Value; }),
                                      std::function<void(int)>([this](int reached) { Value = reached; }), value, duration)
                       .SetEase(engine::tween::Ease::Linear)
                       .SetUnscaledTime()
                       .OnUpdate([this] { setText(textFormatter(Value)); });
  if (engine::ui::Text* widget = text_.get()) currentTweener.SetTarget(widget);
}

}  // namespace Utilities
