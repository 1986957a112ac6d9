#pragma once
// ViewModels::DefeatViewModel: the popup of a lost level, an animated screen opened by the screen
// manager a second after the level is lost. Bind starts a 10 s countdown drawn as the heart's
// fill, wires the four buttons and reveals the retry button 2 s later; the countdown is held while
// no rewarded video is loaded and while the app is in the background, and when it runs out with
// the continue still offered the level is retried. The skip button's mode is read once, when the
// screen is made, from the remote value "skipbuton": "false" hides it, "inters" shows it without
// its ad mark, "rewarded" with it.

#include <functional>
#include <optional>
#include <string>

#include "game/foundation/Countdown.h"
#include "game/screens/defeat/DefeatModel.h"
#include "game/screens/defeat/DefeatView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/engine/Routine.h"

namespace ViewModels {

class DefeatViewModel : public Rendal::Core::ViewModel<Views::DefeatView, Models::DefeatModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::DefeatView, Models::DefeatModel>;
  static constexpr const char* kSkipKey = "skipbuton";
  static constexpr const char* kSkipOff = "false";
  static constexpr const char* kSkipInterstitial = "inters";
  static constexpr const char* kSkipRewarded = "rewarded";

  static void DeclareFields(engine::FieldList<DefeatViewModel>& fields) { fields.Base<Base>(); }

  // Seconds before the retry button shows.
  float retryButtonDelay() const { return 2; }

  // Reads the skip mode (see above); an unknown mode leaves "false" and the button as it is, a
  // failed read "false".
  void SkipActive();
  void Bind() override;
  void Unbind() override;
  // Hides the retry button, then shows it with a pop retryButtonDelay of real time later.
  void InitializeContinueButtonState();
  // Continue and skip usable exactly while a video is loaded; without one the countdown is held.
  void OnCanWatchAdStateChanged(bool init, const bool& value);
  // The view's screen blocker while an action is handled.
  void OnLockedStateChanged(bool init, const bool& value);
  // The model's delays: `callback` after `seconds` of real time, unless this screen goes first.
  void RunAfterRealSeconds(float seconds, std::function<void()> callback);

  // The countdown of this binding.
  std::optional<Utilities::Countdown> countdown;
  // The countdown is held because no rewarded video is loaded.
  bool blockedByAdState = false;
  std::string skipKey = kSkipOff;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

 private:
  void Hold(bool held);
  engine::Routine Delayed(float seconds, std::function<void()> callback);
  engine::Routine RevealRetryButton();

  // The per-frame step runs while bound.
  bool updating_ = false;
  engine::ScopedConnection retryClicked_, skipClicked_, continueClicked_, shopClicked_;
};

}  // namespace ViewModels
