#pragma once
// IFirebaseAnalyticsService: the Firebase analytics vendor as the hub's callers reach it
// (Ondrel::Service<IFirebaseAnalyticsService>()): the user id and analytics instance id besides
// the standard events. Sends made before the service has started wait and go out, in order, once
// it has.
//
//   if (auto* firebase = Ondrel::Service<IFirebaseAnalyticsService>()) firebase->SendLevelStart("level12");

#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "sdk/analytics/services/StandardAnalyticsEvents.h"

namespace QuillmoorGames::OndrelModule::Services::Firebase {

class IFirebaseAnalyticsService : public IStandardAnalyticsEvents {
 public:
  virtual void SetUserId(std::string_view userId) = 0;
  virtual engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Firebase
