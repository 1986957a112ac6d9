#pragma once
// ICorvaneAnalyticsService: the engine vendor's analytics as the hub's callers reach it
// (Ondrel::Service<ICorvaneAnalyticsService>()). These are its standard level events: by index
// when one is given, else by name; the parameters go along as the event's extra data.
//
//   if (auto* corvane = Ondrel::Service<ICorvaneAnalyticsService>()) corvane->SendLevelStart(12, std::nullopt);
//
// The vendor's other standard events (game, screens, tutorials, ads, store ...) join this
// interface with the service that sends them.

#include <optional>
#include <string>

#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::Corvane {

class ICorvaneAnalyticsService : public virtual IAnalyticsService {
 public:
  virtual void SendLevelStart(std::optional<int> index, std::optional<std::string> name,
                              const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelEnd(std::optional<int> index, std::optional<std::string> name,
                            const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelFail(std::optional<int> levelIndex, std::optional<std::string> name,
                             const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelUp(std::optional<int> levelIndex, std::optional<std::string> name,
                           const EventParameters* eventData = nullptr) = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Corvane
