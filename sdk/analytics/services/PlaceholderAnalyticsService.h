#pragma once
// PlaceholderAnalyticsService<Interface>: what stands for an analytics vendor this build does not
// carry. It registers with the hub like a vendor service, never starts (WhenReady answers
// FailedToInitialize at once, every time; Ready is false) and answers every send with one Warn
// line on the logger named after its class, so a call meant for the absent vendor shows up.
//
//   class NullFacebookAnalyticsService final : public PlaceholderAnalyticsService<IFacebookAnalyticsService> {
//     ...every member: Warn();
//   };

#include <string>
#include <string_view>
#include <utility>

#include "sdk/analytics/IAnalyticsService.h"
#include "sdk/core/logging/LogExtensions.h"

namespace QuillmoorGames::OndrelModule::Services {

template <class Interface>
class PlaceholderAnalyticsService : public Interface {
 public:
  void Initialize() override {}
  void WhenReady(Toskel::IAsyncInitialize::ReadyCallback callback) override {
    if (callback) callback(Toskel::InitializationResult::FailedToInitialize);
  }
  bool Ready() const override { return ready_; }
  void SendCustom(std::string_view, const EventParameters*) override { Warn(); }

 protected:
  // `vendor` names the absent vendor in the Warn line ("game analytics").
  explicit PlaceholderAnalyticsService(std::string_view vendor)
      : warning_("You are using " + std::string(vendor) + " service without importing it! Is this intentional?") {}

  void Warn() const { Utilities::Extensions::Warn(*this, warning_); }

 private:
  std::string warning_;
  bool ready_ = false;
};

}  // namespace QuillmoorGames::OndrelModule::Services
