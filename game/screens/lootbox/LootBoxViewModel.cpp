/*
 * Drives the loot-box screen from its model: Bind draws the starting state and subscribes, and
 * later model changes arrive through the On...Changed handlers. A fill change runs AnimateFill for
 * the bar beside the number animator for the text, and a nearly full value goes on to OpenBox,
 * whose callbacks lead to BoxOpened and the picture's flight. The tweens here use unscaled time,
 * so a changed game speed does not stall them. Callbacks that outlast a call are wrapped in
 * lifetime().Guard or fetch the view again.
 */
#include "game/screens/lootbox/LootBoxViewModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/foundation/PlayerData.h"
#include "game/screens/ScreenButtons.h"
#include "game/ui/LocalizationManager.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

namespace ViewModels {
namespace {

using Screens::Wire;

// Given to both the number animator and AnimateFill, so the text and the bar run for the same
// time.
constexpr float kFillSeconds = 0.5f;
constexpr float kBoxFull = 0.01f;  // a fill this close to 1 opens the box
// With the 0.2 s shrink that follows, the box begins to open 0.55 s after the change, just after
// the 0.5 s fill has ended.
constexpr float kShrinkDelay = 0.35f;
constexpr float kPopSeconds = 0.2f;
constexpr float kNoThanksAtOnce = 0.1f;
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr const char* kNoThanksKey = "No Thanks";
constexpr const char* kOwnedRewardText = "CONTINUE";

using engine::tween::Ease;

// Per cent, to the nearest whole number with halves to even.
int Percent(float fill) { return static_cast<int>(std::nearbyint(fill * 100.0f)); }

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

template <class Widget>
void Show(Widget* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

}  // namespace

// The animator is made once, before the first Bind. Without a view it gets a null text, and the
// formatter turns 40 into "40%".
void LootBoxViewModel::OnCreate() {
  Views::LootBoxView* shown = View();
  progressAnimator = std::make_unique<Utilities::NumberAnimator>(
      shown ? shown->TopTextView() : nullptr, kFillSeconds,
      [](int value) { return Utilities::NumberAnimator::DefaultFormatter(value) + "%"; });
}

void LootBoxViewModel::Bind() {
  Views::LootBoxView* shown = View();
  Models::LootBoxModel& model = *Model;
  Show(shown->RewTicket(), Models::PlayerData::RewardedTicketCount() > 0);
  if (auto* mask = shown->UIFillMask()) mask->setEnabled(true);
  Show(shown->ShineEffect(), false);
  Show(shown->Thumbnail(), false);
  Show(shown->LootBoxBehaviour(), true);
  // OpenBox shrinks this text to nothing, so an earlier opening would leave it invisible unless
  // the scale is set back to 1.
  if (auto* percent = shown->TopTextView()) {
    percent->setText("");
    percent->sceneObject().transform().setLocalScale({1, 1, 1});
  }
  // An earlier opening leaves the picture at its opened place, so it is put back here.
  if (shown->LootBoxImage() && shown->LootBoxClosed()) {
    shown->LootBoxImage().setLocalPosition(shown->LootBoxClosed().localPosition());
  }

  // Gives the animator its starting number. OnFillPercentageInitializedOrChanged later reads that
  // number as the point from which the bar moves.
  if (progressAnimator) progressAnimator->InitializeValue(Percent(model.FillPercentage));
  LerpProgressFill(model.FillPercentage);

  Show(shown->AdButtonsContainer(), model.ShowAdContainer);
  Show(shown->DefaultButtonsContainer(), !model.ShowAdContainer);
  if (model.ShowAdContainer) InitializeNoThanksButton();

  shopClicked_ = Wire(shown->ShopButton(), [this] { Model->OpenShop(); });
  gachaClicked_ = Wire(shown->GachaButton(), [this] { Model->OpenGacha(); });
  continueClicked_ = Wire(shown->ContinueButton(), [this] { Model->Continue(); });
  simpleClaimClicked_ = Wire(shown->SimpleClaimButton(), [this] { Model->Continue(); });
  claimClicked_ = Wire(shown->ClaimWithAdButton(), [this] { Model->ClaimWithAd(); });

  // Subscribed last, after the widgets have their starting state. Unbind must undo these same
  // three subscriptions.
  model.FillPercentage.Subscribe(this, &LootBoxViewModel::OnFillPercentageInitializedOrChanged);
  model.CanWatchAd.Subscribe(this, &LootBoxViewModel::OnCanWatchAdInitializedOrChanged);
  model.Locked.Subscribe(this, &LootBoxViewModel::OnLockedChanged);
}

void LootBoxViewModel::Unbind() {
  Models::LootBoxModel& model = *Model;
  model.FillPercentage.Unsubscribe(this, &LootBoxViewModel::OnFillPercentageInitializedOrChanged);
  model.CanWatchAd.Unsubscribe(this, &LootBoxViewModel::OnCanWatchAdInitializedOrChanged);
  model.Locked.Unsubscribe(this, &LootBoxViewModel::OnLockedChanged);
  for (engine::ScopedConnection* connection :
       {&shopClicked_, &gachaClicked_, &continueClicked_, &simpleClaimClicked_, &claimClicked_}) {
    connection->Disconnect();
  }
  Show(View()->LootBoxBehaviour(), false);
}

void LootBoxViewModel::LerpProgressFill(float progress) {
  if (auto* mask = View() ? View()->UIFillMask() : nullptr) mask->material().SetFloat(RenderBelowParam, progress);
}

// The first step is taken before the first wait, so the bar moves in the starting frame. At 0.1 s
// a frame and a duration of 0.5 s, t grows by 0.2, and a fill from 0.4 to 0.9 goes 0.5, 0.6 and so
// on. The clamp keeps a long frame from overshooting.
engine::Routine LootBoxViewModel::AnimateFill(float duration, float from, float to) {
  float t = 0;
  while (t < 1) {
    t += static_cast<float>(engine::Time::unscaledDeltaTime()) / duration;
    LerpProgressFill(from + std::clamp(t, 0.0f, 1.0f) * (to - from));
    if (t >= 1) break;
    co_await engine::NextFrame();
  }
  LerpProgressFill(to);
}

void LootBoxViewModel::OnFillPercentageInitializedOrChanged(bool init, const float& value) {
  // Bind has already drawn the first value without animation.
  if (init) return;
  // Starts from the number on show, not from the old model value, so a change during a running
  // animation continues from there. It is read before UpdateValue sends the number to its new
  // target.
  const float shownFill = progressAnimator ? static_cast<float>(progressAnimator->Value) / 100.0f : 0.0f;
  // Two fill routines would write the same material value in turn, so the old one ends first.
  StopRoutine(fill_);
  fill_ = StartRoutine(AnimateFill(kFillSeconds, shownFill, value));
  if (progressAnimator) progressAnimator->UpdateValue(Percent(value));
  // 0.995 is 0.005 away from full and opens the box; 0.98 is 0.02 away and does not.
  if (std::abs(value - 1.0f) < kBoxFull) OpenBox();
}

void LootBoxViewModel::OpenBox() {
  Views::LootBoxView* shown = View();
  engine::ui::Text* percent = shown->TopTextView();
  auto open = lifetime().Guard([this] {
    Views::LootBoxView* view = View();
    if (!view) return;
    if (auto* mask = view->UIFillMask()) mask->setEnabled(false);
    // Code "300", for instance, picks uncommonThumbnail. Any code other than the three leaves the
    // sprite as it is.
    if (auto* thumbnail = view->Thumbnail()) {
      const std::string& code = Model->RewardId;
      const engine::AssetRef<engine::render::Sprite>* picture = code == "200"   ? &commonThumbnail
                                                                : code == "300" ? &uncommonThumbnail
                                                                : code == "400" ? &rareThumbnail
                                                                                : nullptr;
      if (picture) thumbnail->setSprite(picture->path());
    }
    view->ToggleScreenBlocker(true);
    if (view->LootBoxImage() && view->LootBoxOpened()) {
      engine::tween::LocalMove(view->LootBoxImage(), view->LootBoxOpened().localPosition(), kPopSeconds)
          .SetEase(Ease::OutSine)
          .SetUnscaledTime();
    }
    if (::LootBoxBehaviour* box = view->LootBoxBehaviour()) box->Open(lifetime().Guard([this] { BoxOpened(); }));
  });
  // Without the text there is no tween to carry the callback, so the opening starts at once.
  if (!percent) {
    open();
    return;
  }
  engine::tween::Scale(percent->sceneObject().transform(), 0.0f, kPopSeconds)
      .SetDelay(kShrinkDelay)
      .SetEase(Ease::InBack)
      .SetUnscaledTime()
      .OnComplete(open);
}

void LootBoxViewModel::BoxOpened() {
  Views::LootBoxView* shown = View();
  Models::LootBoxModel& model = *Model;
  Show(shown->ClaimWithAdButton(), !model.rewardIsAlreadyUnlocked);
  // RevealNoThanks is not started for an owned reward, so the button appears here under its other
  // label.
  if (model.rewardIsAlreadyUnlocked) {
    Show(shown->SimpleClaimButton(), true);
    if (auto* label = shown->SimpleClaimButtonText()) label->setText(kOwnedRewardText);
  }
  if (auto* percent = shown->TopTextView()) {
    engine::tween::Scale(percent->sceneObject().transform(), 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetUnscaledTime();
  }
  engine::ui::Image* thumbnail = shown->Thumbnail();
  // With no picture there is no flight to wait for, so the blocker comes down now instead of in
  // the flight's callback.
  if (!thumbnail) {
    shown->ToggleScreenBlocker(false);
    return;
  }
  engine::Transform place = thumbnail->sceneObject().transform();
  thumbnail->sceneObject().SetActive(true);
  if (shown->ThumbnailStart()) place.setLocalPosition(shown->ThumbnailStart().localPosition());
  place.setLocalScale({0, 0, 0});
  engine::tween::Scale(place, 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetUnscaledTime();
  // Without an end marker the target is the current place: the move goes nowhere but still
  // completes after 0.2 s and lowers the blocker.
  const engine::Vector3 end = shown->ThumbnailEnd() ? shown->ThumbnailEnd().localPosition() : place.localPosition();
  engine::tween::LocalMove(place, end, kPopSeconds)
      .SetEase(Ease::OutSine)
      .SetUnscaledTime()
      .OnComplete(lifetime().Guard([this] {
        if (!View()) return;
        Show(View()->ShineEffect(), true);
        View()->ToggleScreenBlocker(false);
      }));
}

void LootBoxViewModel::InitializeNoThanksButton() {
  engine::ui::Button* decline = View()->SimpleClaimButton();
  if (!decline) return;
  // Stops a tween left on the button, which could otherwise go on changing it after its state is
  // set below.
  engine::tween::Kill(decline->sceneObject().transform());
  if (noThanksButtonDelay < kNoThanksAtOnce) {
    decline->sceneObject().SetActive(true);
    return;
  }
  decline->sceneObject().SetActive(false);
  if (!Model->rewardIsAlreadyUnlocked) StartRoutine(RevealNoThanks(noThanksButtonDelay));
}

engine::Routine LootBoxViewModel::RevealNoThanks(float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  // The view is fetched after the wait because it may have gone in the meantime. If the string
  // table or its entry cannot be found, the label is set to an empty text.
  Views::LootBoxView* shown = View();
  engine::ui::Button* decline = shown ? shown->SimpleClaimButton() : nullptr;
  if (!decline) co_return;
  Screens::PopIn(decline->sceneObject());
  if (auto* label = shown->SimpleClaimButtonText()) {
    std::string text;
    if (auto collection = shown->MStringTable().get()) {
      if (auto table = collection->GetTable(engine::localization::Locales::selected())) {
        text = LocalizationManager::GetLocalizationString(*table, kNoThanksKey).value_or("");
      }
    }
    label->setText(text);
  }
}

// The init flag is ignored, so the first value sets the button just as later changes do.
void LootBoxViewModel::OnCanWatchAdInitializedOrChanged(bool, const bool& value) {
  engine::ui::Button* claim = View()->ClaimWithAdButton();
  if (!claim) return;
  Screens::SetPulsing(claim, claim->sceneObject().transform(), value, kWhite, kWhite, kWhite);
}

void LootBoxViewModel::OnLockedChanged(bool, const bool& value) {
  if (Views::LootBoxView* shown = View()) shown->ToggleScreenBlocker(value);
}

}  // namespace ViewModels
