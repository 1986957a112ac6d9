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
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/consent/DataUsageConsentManager.h"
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

class AnalyticsFixture : public ::testing::Test {
 protected:
  AnalyticsFixture() {
    engine.SetClock(&clock);
    SetOnline(true);
  }
  ~AnalyticsFixture() override { engine.SetClock(nullptr); }

  static engine::ApplicationSettings Application() {
    engine::ApplicationSettings settings;
    settings.identifier = "com.test.app";
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/analytics/tests/data";
    return settings;
  }

  // The phone's network, as the reachability manager and its poll see it.
  static void SetOnline(bool online) {
    const auto reachability =
        online ? os::NetworkReachability::ReachableViaLocalAreaNetwork : os::NetworkReachability::NotReachable;
    os::Phone::Current().OverrideReachability(reachability);
    Toskel::Managers::InternetConnectionManager::SetNetworkReachability(reachability);
  }

  // Frames of `step` seconds of real time, with the device clock moving alike.
  void RunSeconds(double seconds, double step = 0.5) {
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      clock.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(step)));
      engine.RunFrame(step);
    }
  }

  // Gives the consent module a final state: with no settings asset in the tests' content it fails
  // at once, which lets the hub go on as any final state does.
  static void FinishConsent() { DataUsageConsent::DataUsageConsentManager::Instance().Initialize(); }

  std::vector<Line> HubLines() const { return LinesOf(capture, "Ondrel"); }

  Toskel::testing::FreshState fresh;
  engine::ManualDeviceClock clock{engine::ManualDeviceClock::TimePoint{std::chrono::hours(24 * 365 * 50)}};
  engine::Engine engine{Application()};
  engine::LogCapture capture;
};

}  // namespace QuillmoorGames::OndrelModule::testing
