/*
 * Plays the reveal of a prize as a chain of callbacks. Bind resets the widgets and subscribes to
 * FillPercentage, which starts the chain: the heading shrinks away, Reveal puts in the prize's
 * name and opens the case, and CaseOpened flies the picture out and lights the shine. The prize
 * isn't passed in but read from the case screen's view, so it must be set there before the popup
 * opens. Tweens run on unscaled time because the game is paused underneath. The continue button
 * follows its own timer.
 */
#include "game/screens/gacha/GachaShowViewModel.h"

#include <string>

#include "game/screens/ScreenButtons.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/localization/TextCase.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace ViewModels {
namespace {

using engine::tween::Ease;

constexpr float kProgressSeconds = 0.5f;
constexpr float kShrinkDelay = 0.35f;
constexpr float kPopSeconds = 0.2f;
constexpr float kContinueAtOnce = 0.1f;

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

// Widget pointers land here and plain scene objects in the overload above; both ignore a missing
// target.
template <class Widget>
void Show(Widget* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text has no character to keep, and substr from npos would throw. Otherwise "  Gold Gun "
  // gives first 2 and last 9, so 8 characters are kept.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Null when the case screen or its view is missing; Reveal then leaves name and picture as they
// are, and the case still opens.
std::shared_ptr<Models::GachaItemModel> Prize() {
  UIModule* module = UIModule::Instance();
  auto* cases = module ? module->Get<GachaViewModel>() : nullptr;
  return cases && cases->View() ? cases->View()->rewardedGachaItem : nullptr;
}

}  // namespace

void GachaShowViewModel::OnCreate() {
  Views::GachaShowView* shown = View();
  progressAnimator = std::make_unique<Utilities::NumberAnimator>(
      shown ? shown->topTextView.get() : nullptr, kProgressSeconds,
      [](int value) { return Utilities::NumberAnimator::DefaultFormatter(value) + "%"; });
}

void GachaShowViewModel::Bind() {
  Views::GachaShowView* shown = View();
  Models::GachaShowModel& model = *Model;
  model.viewModel = this;
  Show(shown->shineEffect, false);
  Show(shown->thumbnail.get(), false);
  Show(shown->gachaBox.get(), true);
  if (engine::ui::Text* top = shown->topTextView.get()) {
    top->setText("");
    // The reveal shrinks the heading to nothing, so a popup closed midway would otherwise reopen
    // with it invisible.
    top->transform().setLocalScale({1, 1, 1});
  }
  if (shown->gachaBoxImage && shown->gachaBoxClosed) {
    // Reveal leaves the case at its opened place, so each opening has to put it back.
    shown->gachaBoxImage.setLocalPosition(shown->gachaBoxClosed.localPosition());
  }
  if (progressAnimator) progressAnimator->InitializeValue(100);

  continueClicked_ = Screens::Wire(shown->continueButton.get(), [this] { Model->Continue(); });
  // Subscribing reports the current value at once and so starts the reveal; the resets above must
  // come first.
  model.FillPercentage.Subscribe(this, &GachaShowViewModel::OnFillPercentageInitializedOrChanged);
  model.Locked.Subscribe(this, &GachaShowViewModel::OnLockedChanged);
  InitializeContinueButtonState();
}

void GachaShowViewModel::Unbind() {
  Models::GachaShowModel& model = *Model;
  model.Locked.Unsubscribe(this, &GachaShowViewModel::OnLockedChanged);
  model.FillPercentage.Unsubscribe(this, &GachaShowViewModel::OnFillPercentageInitializedOrChanged);
  continueClicked_.Disconnect();
  Show(View()->gachaBox.get(), false);
}

void GachaShowViewModel::OnLockedChanged(bool, const bool& value) {
  if (Views::GachaShowView* shown = View()) shown->ToggleScreenBlocker(value);
}

void GachaShowViewModel::OnFillPercentageInitializedOrChanged(bool, const float&) {
  engine::ui::Text* top = View()->topTextView.get();
  // The tween may finish after this view model has gone, so the callback is tied to its lifetime.
  auto reveal = lifetime().Guard([this] { Reveal(); });
  if (!top) {
    reveal();
    return;
  }
  // The heading stays for 0.35 s and shrinks for 0.2 s, so Reveal comes about 0.55 s after the
  // subscription.
  engine::tween::Scale(top->transform(), 0.0f, kPopSeconds)
      .SetDelay(kShrinkDelay)
      .SetEase(Ease::InBack)
      .SetUnscaledTime()
      .OnComplete(reveal);
}

void GachaShowViewModel::Reveal() {
  Views::GachaShowView* shown = View();
  if (!shown) return;
  std::shared_ptr<Models::GachaItemModel> prize = Prize();
  if (prize) {
    const std::string picture = prize->thumbnail.path();
    engine::Log::Info({}, "Gacha prize list id : " + std::to_string(prize->listId) + ", thumbnail : " + picture +
                              ", asset : " + prize->name());
  }
  // Taps stay blocked from here until the picture has landed in CaseOpened.
  shown->ToggleScreenBlocker(true);
  if (prize) {
    if (engine::ui::Image* thumbnail = shown->thumbnail.get()) thumbnail->setSprite(prize->thumbnail.path());
    if (engine::ui::Text* top = shown->topTextView.get()) {
      // Trimmed before the translation and put in upper case after it, so the lookup gets the
      // words as the asset spells them.
      std::string name = Trimmed(prize->gachaItemName);
      if (LocalizationManager* texts = LocalizationManager::Instance()) name = texts->GetLocalizationWordByWord(name);
      top->setText(engine::localization::ToUpperInvariant(name));
    }
  }
  if (shown->gachaBoxImage && shown->gachaBoxOpened) {
    // Not waited for: the case slides while its opening clip is already starting.
    engine::tween::LocalMove(shown->gachaBoxImage, shown->gachaBoxOpened.localPosition(), kPopSeconds)
        .SetEase(Ease::OutSine)
        .SetUnscaledTime();
  }
  auto opened = lifetime().Guard([this] { CaseOpened(); });
  // The case calls back from its clip's event; without a case the next step runs at once.
  if (GachaBoxBehaviour* box = shown->gachaBox.get()) box->Open(opened);
  else opened();
}

void GachaShowViewModel::CaseOpened() {
  Views::GachaShowView* shown = View();
  if (!shown) return;
  if (engine::ui::Text* top = shown->topTextView.get()) {
    engine::tween::Scale(top->transform(), 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetUnscaledTime();
  }
  auto done = lifetime().Guard([this] {
    if (!View()) return;
    Show(View()->shineEffect, true);
    View()->ToggleScreenBlocker(false);
  });
  engine::ui::Image* thumbnail = shown->thumbnail.get();
  // Without a picture there is no tween to end the show, so done is called here; otherwise the
  // blocker raised in Reveal would stay up.
  if (!thumbnail) {
    done();
    return;
  }
  engine::Transform place = thumbnail->transform();
  thumbnail->sceneObject().SetActive(true);
  if (shown->thumbnailStart) place.setLocalPosition(shown->thumbnailStart.localPosition());
  // Start place and zero size are set before the tweens, so the picture grows out of the case as
  // it flies.
  place.setLocalScale({0, 0, 0});
  engine::tween::Scale(place, 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetUnscaledTime();
  // Without an end place the picture moves to where it already is, which still calls done after
  // 0.2 s.
  const engine::Vector3 end = shown->thumbnailEnd ? shown->thumbnailEnd.localPosition() : place.localPosition();
  engine::tween::LocalMove(place, end, kPopSeconds).SetEase(Ease::OutSine).SetUnscaledTime().OnComplete(done);
}

void GachaShowViewModel::InitializeContinueButtonState() {
  engine::ui::Button* button = View()->continueButton.get();
  if (!button) return;
  engine::tween::Kill(button->transform());
  // A wait left from an earlier opening would pop the button in too soon.
  StopRoutine(continueRoutine_);
  // A delay of 0.05 s shows the button at once, without a pop; 0.5 s hides it and starts the wait.
  if (continueButtonDelay < kContinueAtOnce) {
    button->sceneObject().SetActive(true);
    return;
  }
  button->sceneObject().SetActive(false);
  continueRoutine_ = StartRoutine(ShowContinueLater(continueButtonDelay));
}

engine::Routine GachaShowViewModel::ShowContinueLater(float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  // The view is fetched again because it may have gone during the wait.
  engine::ui::Button* button = View() ? View()->continueButton.get() : nullptr;
  if (button) Screens::PopIn(button->sceneObject());
}

}  // namespace ViewModels
