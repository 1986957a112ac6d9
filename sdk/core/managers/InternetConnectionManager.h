#pragma once
// Network reachability as a cached value with a change event, kept current by a poll of the device
// every 2 seconds of real time.
//
//   if (InternetConnectionManager::NetworkReachability() == os::NetworkReachability::NotReachable) ...
//   engine::ScopedConnection back = InternetConnectionManager::NetworkReachabilityChanged().Connect(
//       [this](os::NetworkReachability now) { if (now != os::NetworkReachability::NotReachable) Retry(); });
//
// The first read takes the device's value and keeps it, quietly. A write of a value other than the
// kept one (or the first write, when nothing was read) keeps it, raises the change event and logs
// Debug "Internet Reachability changed to: <name>" on the logger of the manager's scene object.
// The poll starts when the manager is made (the load-time hook before the first scene makes it),
// so its first write raises the event unless a read kept the same value before. Main thread only.

#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "platform/os/Network.h"
#include "sdk/core/singletons/SingletonBehaviour.h"

namespace QuillmoorGames::Toskel::Managers {

class InternetConnectionManager : public SingletonBehaviour<InternetConnectionManager> {
 public:
  static constexpr double kPollSeconds = 2.0;
  using ReachabilityEvent = engine::Signal<void(os::NetworkReachability)>;

  // Class-level.
  static os::NetworkReachability NetworkReachability();
  static void SetNetworkReachability(os::NetworkReachability reachability);
  static engine::Sink<void(os::NetworkReachability)> NetworkReachabilityChanged();

  // Load-time hook before the first scene: makes the manager, which starts the poll.
  static void Inject();

 protected:
  void OnCreate() override;

 private:
  engine::Routine Poll();

  engine::RoutineHandle internetRoutine_;
};

}  // namespace QuillmoorGames::Toskel::Managers
