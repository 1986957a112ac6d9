#pragma once
// The fixture of the bridge tests: fresh singletons, the shipped content, a temporary
// persistent-data folder for the vendors' behaviour files, a device clock that stands still, the
// engine log captured, the dispatcher made, the network on; plus a consent-platform service the
// test sets the answers and the area of, and a way to give the consent module its final state.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/tests/ProbeModules.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Bridges::testing {

using namespace Toskel::testing;
using DataUsageConsent::Area;
using DataUsageConsent::DataUsageConsentManager;

// Debug lines reach the engine log as Info lines.
inline Line Debug(std::string text) { return Info(std::move(text)); }
inline Line Fatal(std::string text) { return Error("[!] " + std::move(text)); }

// A consent platform that says consent is required here and answers from `consents`.
class ProbeConsentService : public DataUsageConsent::IDataUsageConsentService<> {
 public:
  std::map<std::string, bool> consents;
  bool hasMap = true;
  std::optional<Area> area = Area::Safe;

  void WhenReady(ReadyCallback callback) override {
    if (callback) callback(Toskel::InitializationResult::Initialized);
  }
  bool Ready() const override { return true; }
  std::shared_ptr<DataUsageConsent::IDataUsageConsentServiceConfig> ServiceConfigBase() const override { return {}; }
  bool IsConsentRequiredInThisLocation() const override { return true; }
  bool ShouldCollectConsent() const override { return false; }
  engine::Sink<void()> BasicConsentFormClosed() override { return basicClosed_; }
  engine::Sink<void()> AdvancedConsentFormClosed() override { return advancedClosed_; }
  engine::Sink<void()> ConsentUpdated() override { return updated_; }
  std::optional<Area> CurrentArea() const override { return area; }
  const ConsentMapType* ConsentMap() const override { return hasMap ? &consents : nullptr; }
  std::optional<std::string> TCString() const override { return std::nullopt; }
  std::optional<std::string> ACString() const override { return std::nullopt; }
  std::optional<std::string> CountryCode() const override { return std::nullopt; }
  std::optional<std::string> RegionCode() const override { return std::nullopt; }
  void Initialize() override {}
  void ShowBasicConsentForm() override {}
  void ShowAdvancedConsentForm() override {}
  void LogTCFData() override {}
  void LogACData() override {}

 private:
  engine::Signal<void()> basicClosed_;
  engine::Signal<void()> advancedClosed_;
  engine::Signal<void()> updated_;
};

inline std::string MakeTemporaryFolder() {
  char pattern[] = "/tmp/bridge_test_XXXXXX";
  return mkdtemp(pattern);
}

class BridgeFixture : public ::testing::Test {
 protected:
  BridgeFixture() { SetUpEngine(); }
  ~BridgeFixture() override { TearDownEngine(); }

  // A new engine (so new vendors), fresh singletons and an empty log: for a table's next case.
  void Restart() {
    TearDownEngine();
    FreshState::Reset();
    capture.Clear();
    SetUpEngine();
  }

  static void SetOnline(bool online) { SdkRun::SetOnline(online); }

  // The consent module reaches a final state (its settings, when there are any, are switched off
  // for the test).
  static void FinishConsent() {
    if (auto config = DataUsageConsentManager::Config()) config->Enabled = false;
    DataUsageConsentManager::Instance().Initialize();
  }

  // Frames of `step` seconds of real time, each followed by a wait for the vendor threads.
  void RunSeconds(double seconds, double step = 0.1) {
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      engine->RunFrame(step);
      vendor::WaitForCallbacks();
    }
  }
  // Answers without delay arrive, and what they queued for the main thread runs.
  static void Settle() { vendor::Settle(); }

  static constexpr const char* kAdid = "0f8fad5bd9cb469fa16570867728950e";

  ProbeConsentService consentService;  // first: the consent module keeps it until the reset
  FreshState fresh;
  engine::LogCapture capture;
  engine::ManualDeviceClock clock{kTestClockStart};
  // The content the next engine reads: the shipped content unless a test says otherwise.
  std::string content = std::string(SNIPER_SOURCE_DIR) + "/content";
  std::string folder;
  std::unique_ptr<engine::Engine> engine;

 private:
  void SetUpEngine() {
    folder = MakeTemporaryFolder();
    engine = std::make_unique<engine::Engine>(TestApplication(content, {}, folder));
    engine->SetClock(&clock);
    SetOnline(true);
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    DataUsageConsentManager::RegisterService(&consentService);
    vendor::WriteBehaviour(vendor::kAdjust, {{"adid", kAdid}, {"getAdid", {{"thread", "vendor"}}}});
  }
  void TearDownEngine() {
    engine.reset();
    std::filesystem::remove_all(folder);
  }
};

}  // namespace QuillmoorGames::Bridges::testing
