#pragma once
// The analytics tests' fixture: fresh singletons, a device clock moved by hand, an engine reading
// tests/data, the engine log captured; and analytics services whose start the test reports.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/tests/ProbeModules.h"

namespace QuillmoorGames::OndrelModule::testing {

using Toskel::testing::Error;
using Toskel::testing::Info;
using Toskel::testing::Line;
using Toskel::testing::LinesOf;
using Toskel::testing::Warn;

// A framework analytics service that records what it was sent and reports its start when the test
// says. Each N is a class of its own, with its own process-wide instance.
template <int N>
class ProbeAnalyticsService : public AnalyticsService<ProbeAnalyticsService<N>> {
 public:
  using AnalyticsService<ProbeAnalyticsService<N>>::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  void SendCustom(std::string_view eventName, const EventParameters*) override { sent.emplace_back(eventName); }

  // Set before the hub starts it: the result reported inside Initialize, else none until Report.
  std::optional<Toskel::InitializationResult> reportAtOnce;
  // Set before the hub starts it: Initialize throws this message instead.
  std::optional<std::string> throwAtStart;
  void Report(Toskel::InitializationResult result) { report(result); }
  std::vector<std::string> sent;

 protected:
  void Initialize(Toskel::StartupStateMachine::SetResult setResult) override {
    report = std::move(setResult);
    if (throwAtStart) throw std::runtime_error(*throwAtStart);
    if (reportAtOnce) report(*reportAtOnce);
  }

 private:
  Toskel::StartupStateMachine::SetResult report;
  std::shared_ptr<Utilities::Logger> logger_ =
      Utilities::LogManager::GetLogger("ProbeAnalyticsService" + std::to_string(N));
};

class AnalyticsFixture : public Toskel::testing::SdkFixture {
 protected:
  AnalyticsFixture() : SdkFixture(Toskel::testing::TestApplication("sdk/analytics/tests/data")) { SetOnline(true); }

  void RunSeconds(double seconds, double step = 0.5) { SdkRun::RunSeconds(seconds, step); }

  // Gives the consent module a final state: with no settings asset in the tests' content it fails
  // at once, which lets the hub go on as any final state does.
  static void FinishConsent() { DataUsageConsent::DataUsageConsentManager::Instance().Initialize(); }

  std::vector<Line> HubLines() const { return LinesOf(capture, "Ondrel"); }
};

}  // namespace QuillmoorGames::OndrelModule::testing
