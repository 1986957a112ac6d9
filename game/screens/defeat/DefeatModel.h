#pragma once
// Models::DefeatModel: the state of the popup of a lost level and its four ways on.
//
//   model.Continue();   // for a rewarded ticket or video: the level again with 3 more shots
//   model.Skip();       // the next level, paid as the remote "skipbuton" says
//   model.Retry();      // the level again, free
//   model.OpenShop();   // the shop; the popup opens again when it closes
//
// Delays run on real time on the defeat view model. Main thread only.

#include <functional>

#include "game/foundation/Subject.h"
#include "platform/base/Signal.h"

namespace Models {

class DefeatModel {
 public:
  ~DefeatModel() { DisposeAdState(); }

  // Listens to the rewarded video's loaded state: CanWatchAd follows it until DisposeAdState.
  void InitializeAdState();
  void DisposeAdState();
  // CanWatchAd = whether a rewarded video is loaded now.
  void OnRewardedVideoReadyStatusChanged();

  // Paid with a ticket or after a rewarded video ("GetMoreBulletRewardShow"): the ad listener
  // goes, the run counts as continued, gun control on, and 0.05 s later AdSuccess, the top bar's
  // money hidden, closeAction run once and the level retried. A video that can't show does nothing.
  void Continue();
  // By the skip mode: "inters" skips at once, "rewarded" after a ticket or a rewarded video
  // ("GetSkipRewardShow"), any other mode does nothing.
  void Skip();
  // The skip itself: LastPlayedLevel + 1, the ad listener goes, the run counts as continued, gun
  // control on, and behind a 1 s fade to black the level goes, the popup closes at once and the
  // game skips to the hub map. closeAction is not run.
  void SkipButton();
  // The level again without extra shots: retried at once; 1 s later the top bar's money hides and
  // closeAction runs once.
  void Retry();
  // The shop over this popup; when the shop closes, the money shows and the popup opens again.
  void OpenShop();
  // Runs `callback` (when set) after `delay` seconds of real time, on the defeat view model;
  // without that screen nothing runs.
  static void DoDelayed(float delay, std::function<void()> callback);

  // The countdown's length, in seconds.
  float duration = 10;
  // An action is being handled: the view's screen blocker shows.
  Utilities::Subject<bool> Locked{false};
  // Whether a rewarded video is loaded.
  Utilities::Subject<bool> CanWatchAd{false};
  // Run when the player leaves the popup by continue or retry.
  std::function<void()> closeAction;
  // The player continued the level with a rewarded video: the gun's reset reads and clears it
  // (and gives the extra shots); a restart from the settings clears it.
  bool AdSuccess = false;

 private:
  void Continued();

  engine::ScopedConnection adState_;
};

}  // namespace Models
