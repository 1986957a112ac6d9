#pragma once
// The part every silent test service shares: ready at once, a custom event goes nowhere. The
// silent vendor services derive from it virtually, so one test double can be several of them.

#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::testing {

class SilentAnalyticsService : public virtual IAnalyticsService {
 public:
  void Initialize() override {}
  void WhenReady(ReadyCallback callback) override {
    if (callback) callback(Toskel::InitializationResult::Initialized);
  }
  bool Ready() const override { return true; }
  void SendCustom(std::string_view, const EventParameters*) override {}
};

}  // namespace QuillmoorGames::OndrelModule::testing
