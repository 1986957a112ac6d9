#pragma once
// IAnalyticsService: the contract of one analytics vendor service. Every service registers itself
// with the analytics hub (Ondrel::RegisterService) from its load-time hook; the hub starts it at
// start-up, and callers fetch one vendor by its interface with Ondrel::Service<T>() and send to it
// directly. Nothing fans an event out to several vendors.
//
//   if (auto* attribution = Ondrel::Service<Services::Adjust::IAdjustAnalyticsService>()) {
//     attribution->SendCustom(OndrelUtility::GetLevelEventName(level, "complete"));
//   }
//
// WhenReady (from IAsyncInitialize) reports the service's first final state once, at once when it
// has one; the hub counts on exactly that one report per service. Typed vendor interfaces derive
// from it virtually, so a service that is also an AnalyticsService<> holds one IAnalyticsService.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "sdk/core/contracts/IAsyncInitialize.h"

namespace QuillmoorGames::OndrelModule {

// One parameter value of an event: text, a whole number, a floating-point number or a flag. Which
// of them a vendor accepts is the vendor service's to check (it leaves out the others, with a line).
using ParameterValue = std::variant<std::string, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float,
                                    double, bool>;
// An event's parameters by name. Where a member takes `const EventParameters*`, none means the
// event goes out without parameters.
using EventParameters = std::map<std::string, ParameterValue>;

class IAnalyticsService : public Toskel::IAsyncInitialize {
 public:
  // Begins the service's start-up and returns at once.
  virtual void Initialize() = 0;
  // Sends one custom event; the service maps the catalogue key to its own token.
  virtual void SendCustom(std::string_view eventName, const EventParameters* parameters = nullptr) = 0;
  // The service has started successfully.
  virtual bool Ready() const = 0;
};

}  // namespace QuillmoorGames::OndrelModule
