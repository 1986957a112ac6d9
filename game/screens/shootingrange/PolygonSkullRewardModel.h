#pragma once
// Models::PolygonSkullRewardModel: the popup after a skull target is hit while the visit holds
// coins: keep them for a rewarded ticket or video, or give them up.
//
// Delays run on real time on the popup's view model. Main thread only.

#include <functional>

#include "game/foundation/Subject.h"
#include "platform/base/Signal.h"

namespace Models {

class PolygonSkullRewardModel {
 public:
  ~PolygonSkullRewardModel() { DisposeAdState(); }

  // Listens to the rewarded video's loaded state: CanWatchAd follows it until DisposeAdState.
  void InitializeAdState();
  void DisposeAdState();
  // Keeps the coins: for a ticket (one is spent) or after a rewarded video
  // ("SavePolygonSkullRewardShow"), the ad listener goes, the run counts as continued, and 0.05 s
  // later the top bar's money hides, closeAction runs once and the popup closes. A video that
  // can't show changes nothing.
  void Continue();
  // Gives the coins up: the ad listener goes, and 1 s later the top bar's money hides,
  // closeAction runs once, the visit's coins and the top bar's range count go to 0 and the popup
  // closes.
  void Retry();
  // Closes the popup, no callback.
  void Close();

  // Whether a rewarded video is loaded.
  Utilities::Subject<bool> CanWatchAd{false};
  // Run when the player leaves the popup (the range goes on); at most once.
  std::function<void()> closeAction;

 private:
  void Kept();

  engine::ScopedConnection adState_;
};

}  // namespace Models
