#pragma once
// Utilities::NumberAnimator: a whole number shown in a text widget that counts smoothly to each new
// value (money counters, victory screen counters, progress figures).
//
//   Utilities::NumberAnimator coins(coinsText, 0.5f);     // DefaultFormatter: "12,345"
//   coins.InitializeValue(100);                           // shown at once
//   coins.UpdateValue(250);                               // counts 100 -> 250 over 0.5 s
//
// UpdateValue kills the running count where it stands (Value keeps the number reached) and counts
// from there, linearly, on unscaled time, so it runs while the game is paused. Every step writes
// textFormatter(Value). The count stops when the widget is destroyed or the animator is dropped.
// Main thread only.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Utilities {

class NumberAnimator {
 public:
  using Formatter = std::function<std::string(int)>;

  // The number with "," between groups of three digits and no decimals.
  static std::string DefaultFormatter(int value);

  // A missing formatter takes DefaultFormatter.
  NumberAnimator(engine::ui::Text* text, float updateDuration, Formatter formatter = {});
  ~NumberAnimator();
  NumberAnimator(const NumberAnimator&) = delete;
  NumberAnimator& operator=(const NumberAnimator&) = delete;

  // Sets Value and shows it at once.
  void InitializeValue(int value);
  // Counts from Value to `value` over the update duration.
  void UpdateValue(int value);

  int Value = 0;

 private:
  std::string getText() const;
  void setText(const std::string& text) const;

  float duration;
  engine::Ref<engine::ui::Text> text_;
  Formatter textFormatter;
  engine::tween::Tween currentTweener;
};

}  // namespace Utilities
