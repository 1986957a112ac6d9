/*
 * Turns the model's subjects and the passing of time into the state of the popup's widgets. Bind
 * makes a fresh countdown, wires the clicks and then subscribes; from there OnUpdate drains the
 * heart each frame and calls Retry at the end. Ad status, app pause and app focus all stop the
 * clock through Hold. Unbind stops the frame step and undoes the clicks and subscriptions.
 */
#include "game/screens/defeat/DefeatViewModel.h"

#include <exception>

#include "game/foundation/PlayerData.h"
#include "game/screens/ScreenButtons.h"
#include "platform/standins/admost/Admost.h"
#include "platform/tween/Tweens.h"

namespace ViewModels {
namespace {

using Screens::Wire;

template <class Widget>
void Show(Widget* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

}  // namespace

void DefeatViewModel::OnCreate() {
  updating_ = false;
  SkipActive();
}

void DefeatViewModel::SkipActive() {
  // DefeatModel::Skip compares against this key, so while it is "false" a click on the skip button
  // skips nothing.
  skipKey = kSkipOff;
  Views::DefeatView* shown = View();
  try {
    const std::string mode = vendor::admost::AMRRemoteConfig::getString(kSkipKey, kSkipOff);
    if (mode == kSkipOff) {
      skipKey = kSkipOff;
      if (shown) Show(shown->SkipButton(), false);
    } else if (mode == kSkipInterstitial) {
      skipKey = kSkipInterstitial;
      if (shown) Show(shown->SkipButton(), true);
      if (shown) Show(shown->SkipRewardedIcon(), false);
    } else if (mode == kSkipRewarded) {
      skipKey = kSkipRewarded;
      if (shown) Show(shown->SkipButton(), true);
      if (shown) Show(shown->SkipRewardedIcon(), true);
    }
  } catch (const std::exception&) {
    skipKey = kSkipOff;  // a failed read keeps the skip off
  }
}

void DefeatViewModel::Bind() {
  Views::DefeatView* shown = View();
  Models::DefeatModel& model = *Model;
  // Replaces the countdown of an earlier binding, so a reopened popup starts again from the full
  // duration. blockedByAdState describes this countdown and is therefore reset with it.
  countdown.emplace(model.duration);
  blockedByAdState = false;
  const bool tickets = Models::PlayerData::RewardedTicketCount() > 0;
  Show(shown->RewTicketContinue(), tickets);
  Show(shown->RewTicketSkip(), tickets);
  if (auto* heart = shown->HeartIndicator()) heart->setFillAmount(1);
  if (auto* retry = shown->RetryButton()) retry->setInteractable(true);

  retryClicked_ = Wire(shown->RetryButton(), [this] { Model->Retry(); });
  skipClicked_ = Wire(shown->SkipButton(), [this] { Model->Skip(); });
  continueClicked_ = Wire(shown->ContinueAdButton(), [this] { Model->Continue(); });
  shopClicked_ = Wire(shown->ShopButton(), [this] { Model->OpenShop(); });

  model.Locked.Subscribe(this, &DefeatViewModel::OnLockedStateChanged);
  // Subscribing reports the current value at once, so the countdown must exist by now: with no
  // video loaded, the handler holds it right here.
  model.CanWatchAd.Subscribe(this, &DefeatViewModel::OnCanWatchAdStateChanged);
  updating_ = true;
  InitializeContinueButtonState();
}

void DefeatViewModel::Unbind() {
  updating_ = false;
  for (engine::ScopedConnection* connection : {&retryClicked_, &skipClicked_, &continueClicked_, &shopClicked_}) {
    connection->Disconnect();
  }
  Model->Locked.Unsubscribe(this, &DefeatViewModel::OnLockedStateChanged);
  Model->CanWatchAd.Unsubscribe(this, &DefeatViewModel::OnCanWatchAdStateChanged);
}

void DefeatViewModel::InitializeContinueButtonState() {
  engine::ui::Button* retry = View()->RetryButton();
  if (!retry) return;
  // Acts on the retry button. A pop from an earlier opening may still be scaling it, so that tween
  // is killed before the button is hidden.
  engine::tween::Kill(retry->sceneObject().transform());
  retry->sceneObject().SetActive(false);
  StartRoutine(RevealRetryButton());
}

engine::Routine DefeatViewModel::RevealRetryButton() {
  co_await engine::WaitRealSeconds(retryButtonDelay());
  // Fetched again after the wait, because the view may have gone in those 2 seconds.
  engine::ui::Button* retry = View() ? View()->RetryButton() : nullptr;
  if (!retry) co_return;
  Screens::PopIn(retry->sceneObject());
}

void DefeatViewModel::OnCanWatchAdStateChanged(bool, const bool& value) {
  Views::DefeatView* shown = View();
  if (auto* button = shown->ContinueAdButton()) button->setInteractable(value);
  if (auto* button = shown->SkipButton()) button->setInteractable(value);
  // The flag pairs each hold with one release: the values false, false, true give one Hold(true)
  // and one Hold(false). A true with no false before it leaves the countdown alone.
  if (!value && !blockedByAdState) {
    Hold(true);
    blockedByAdState = true;
  } else if (value && blockedByAdState) {
    Hold(false);
    blockedByAdState = false;
  }
}

void DefeatViewModel::OnLockedStateChanged(bool, const bool& value) {
  if (Views::DefeatView* shown = View()) shown->ToggleScreenBlocker(value);
}

void DefeatViewModel::Hold(bool held) {
  // Empty until the first Bind, and app events can come before that.
  if (countdown) countdown->SetBlockState(held);
}

void DefeatViewModel::OnUpdate() {
  if (!updating_ || !countdown) return;
  Views::DefeatView* shown = View();
  if (auto* heart = shown->HeartIndicator()) {
    // The share of time left: 2.5 s of 10 fills a quarter of the heart.
    heart->setFillAmount(static_cast<float>(countdown->RemainingSeconds() / Model->duration));
  }
  engine::ui::Button* continueButton = shown->ContinueAdButton();
  // Disabling the button before Retry makes this test fail on the next frame, so the retry isn't
  // repeated frame after frame. AdSuccess keeps a paid continue from being followed by a free
  // retry.
  if (countdown->Finished() && continueButton && continueButton->interactable() && !Model->AdSuccess) {
    continueButton->setInteractable(false);
    Model->Retry();
  }
}

void DefeatViewModel::OnAppPause(bool paused) {
  if (View() && View()->IsActive()) Hold(paused);
}

void DefeatViewModel::OnAppFocus(bool focused) {
  // Opposite sense to pause: focus lost arrives as false and becomes a hold.
  if (View() && View()->IsActive()) Hold(!focused);
}

void DefeatViewModel::RunAfterRealSeconds(float seconds, std::function<void()> callback) {
  StartRoutine(Delayed(seconds, std::move(callback)));
}

// Both parameters are taken by value: the coroutine resumes after its caller has returned, when
// references could dangle.
engine::Routine DefeatViewModel::Delayed(float seconds, std::function<void()> callback) {
  co_await engine::WaitRealSeconds(seconds);
  if (callback) callback();
}

}  // namespace ViewModels
