#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The test fixture first: sdk/core's test probes name the logging namespace from inside
// Toskel, where the managers' Toskel::Utilities would hide it.
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "platform/debug/OptionsPanel.h"
#include "platform/os/Phone.h"
#include "sdk/ads/MediationService.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using namespace Toskel::testing;
using CavishModule::Cavish;
using FendrelModule::Fendrel;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;

class ProbeMediationConfig : public IMediationServiceConfig {
 public:
  std::string ApplicationID() const override { return "sdk-key"; }
  std::string BannerID() const override { return "banner"; }
  std::string InterstitialID() const override { return "inter"; }
  std::string RewardedVideoID() const override { return "rewarded"; }
  bool IsChildApp() const override { return false; }
};

// A mediation service whose start the test reports by hand.
class ProbeMediationService : public MediationService<ProbeMediationService, ProbeMediationConfig> {
 public:
  using MediationService::Initialize;
  using MediationService::SetFailureReason;

  std::string SDKVersion() const override { return "1.0"; }
  ProbeMediationConfig* ServiceConfig() const override { return &config_; }
  void OpenDebugMenu() override { ++debugMenus; }
  Utilities::ILog& Logger() override { return *logger_; }

  int starts = 0;
  int debugMenus = 0;
  bool throwOnStart = false;
  SetResult report;

 protected:
  void Initialize(SetResult setResult) override {
    ++starts;
    if (throwOnStart) throw std::runtime_error("mediation SDK missing");
    report = std::move(setResult);
  }

 private:
  mutable ProbeMediationConfig config_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("ProbeMediationService");
};

class OtherMediationService : public MediationService<OtherMediationService, ProbeMediationConfig> {
 public:
  using MediationService::Initialize;
  std::string SDKVersion() const override { return "2.0"; }
  ProbeMediationConfig* ServiceConfig() const override { return nullptr; }
  void OpenDebugMenu() override {}
  Utilities::ILog& Logger() override { return *logger_; }

 protected:
  void Initialize(SetResult) override {}

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("OtherMediationService");
};

// A remote-configuration provider that starts at once and has no values.
class ProbeRemoteSettings : public CavishModule::IRemoteSettingsService {
 public:
  void Initialize() override {}
  bool Ready() const override { return true; }
  void WhenReady(ReadyCallback callback) override {
    if (callback) callback(R::Initialized);
  }
  KordinModule::StoredValue GetValue(const CavishModule::RemoteValueType&, std::string_view) override { return {}; }
};

// How far remote settings have got when the ads module starts.
enum class RemoteSettings { NotStarted, Failed, Ready };

class TolvaneStart : public ShippedContentFixture {
 protected:
  TolvaneStart() { Toskel::Utilities::CorvaneMainThreadDispatcher::Instance(); }

  std::vector<Line> Lines() const { return LinesOf(capture, "Tolvane"); }
  bool HasLine(const Line& line) const {
    const std::vector<Line> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void RegisterProbe() { Tolvane::RegisterService(&service); }
  // Without a provider remote settings fail their start with NoService, which the ads module takes
  // as well as a success; with one they wait for consent (switched off here) and are Ready.
  void StartRemoteSettings(RemoteSettings outcome = RemoteSettings::Failed) {
    if (outcome == RemoteSettings::Ready) {
      Cavish::RegisterService("ProbeRemoteSettings", &remoteSettings);
      DataUsageConsent::DataUsageConsentManager::Config()->Enabled = false;
      DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
    }
    Cavish::Instance().Initialize();
    ASSERT_EQ(Cavish::Instance().Ready(), outcome == RemoteSettings::Ready);
  }
  // The inventory starts from an empty store.
  static void StartInventory() { Fendrel::Instance().Initialize(); }

  ProbeRemoteSettings remoteSettings;
  Tolvane& module = Tolvane::Instance();
  ProbeMediationService& service = ProbeMediationService::Instance();
};

TEST_F(TolvaneStart, TheFirstRegisteredServiceStaysAndEveryRegistrationNamesIt) {
  Tolvane::RegisterService(nullptr);
  EXPECT_EQ(Tolvane::Service(), nullptr);
  ProbeMediationService::Inject();  // its hook registers it
  Tolvane::RegisterService(&OtherMediationService::Instance());
  EXPECT_EQ(Tolvane::Service(), &service);
  EXPECT_EQ(Lines(), (std::vector<Line>{Debug("Registering Service: ProbeMediationService"),
                                        Debug("Registering Service: ProbeMediationService")}));
  Tolvane::OpenDebugMenu();
  EXPECT_EQ(service.debugMenus, 1);
}

TEST_F(TolvaneStart, WithoutAServiceItFailsWithNoServiceAndSaysSoAfterReporting) {
  std::vector<R> results;
  module.WhenReady([&](R result) { results.push_back(result); });
  Tolvane::OpenDebugMenu();  // nothing to open
  module.Initialize();
  EXPECT_EQ(results, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(module.FailureReason(), F::NoService);
  EXPECT_EQ(Lines(), (std::vector<Line>{
                         Info("Initializing..."),
                         Error("Initialization failed with reason: NoService. It took 0 seconds."),
                         Error("There isn't any tolvane service registered. Please import a tolvane service"),
                     }));
}

TEST_F(TolvaneStart, WaitsForRemoteSettingsThenTheInventoryAndTakesAnyFinalStateOfEither) {
  struct Case {
    const char* name;
    RemoteSettings remoteSettingsBefore;
    bool inventoryBefore;
    std::vector<Line> waits;
  };
  const Line cavishWait = Warn("Cavish is required for Tolvane. Will continue after Cavish initialization");
  const Line fendrelWait = Warn("Fendrel is required for Tolvane. Will continue after Fendrel initialization");
  const std::vector<Case> cases = {
      {"neither started", RemoteSettings::NotStarted, false, {cavishWait, fendrelWait}},
      {"remote settings ready", RemoteSettings::Ready, false, {fendrelWait}},
      {"remote settings failed, inventory ready", RemoteSettings::Failed, true, {cavishWait}},
      {"both ready", RemoteSettings::Ready, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    ProbeMediationService& probe = ProbeMediationService::Instance();
    Tolvane::RegisterService(&probe);
    if (c.remoteSettingsBefore != RemoteSettings::NotStarted) StartRemoteSettings(c.remoteSettingsBefore);
    if (c.inventoryBefore) StartInventory();
    capture.Clear();

    Tolvane::Instance().Initialize();
    if (c.remoteSettingsBefore == RemoteSettings::NotStarted) {
      EXPECT_EQ(probe.starts, 0) << "waits for remote settings";
      StartRemoteSettings();
    }
    if (!c.inventoryBefore) {
      EXPECT_EQ(probe.starts, 0) << "waits for the inventory";
      StartInventory();
    }
    ASSERT_EQ(probe.starts, 1);
    EXPECT_EQ(Tolvane::Instance().State().Value(), R::Initializing);

    probe.report(R::Initialized);
    EXPECT_EQ(Tolvane::Instance().State().Value(), R::Initialized);
    std::vector<Line> expected{Info("Initializing...")};
    expected.insert(expected.end(), c.waits.begin(), c.waits.end());
    expected.push_back(Debug("Initializing Service: ProbeMediationService"));
    expected.push_back(Debug("NoAds Status: False"));
    expected.push_back(Info("Initialization completed in 0 seconds."));
    EXPECT_EQ(LinesOf(capture, "Tolvane"), expected);
  }
}

TEST_F(TolvaneStart, AServiceThatFailsOrThrowsFailsTheModuleWithThirdParty) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "reports a failure");
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    ProbeMediationService& probe = ProbeMediationService::Instance();
    probe.throwOnStart = throws;
    Tolvane::RegisterService(&probe);
    StartRemoteSettings(RemoteSettings::Ready);
    StartInventory();
    capture.Clear();

    std::vector<R> results;
    Tolvane::Instance().WhenReady([&](R result) { results.push_back(result); });
    Tolvane::Instance().Initialize();
    if (!throws) probe.report(R::FailedToInitialize);
    EXPECT_EQ(results, std::vector<R>{R::FailedToInitialize});
    EXPECT_EQ(Tolvane::Instance().FailureReason(), F::ThirdParty);
    std::vector<Line> expected{Info("Initializing..."), Debug("Initializing Service: ProbeMediationService")};
    if (throws) {
      expected.push_back(Error("Error occured while initializing service. "));
      expected.push_back({engine::LogType::Exception, "std::runtime_error: mediation SDK missing"});
    } else {
      expected.push_back(Error("ProbeMediationService Service initialization failed."));
    }
    expected.push_back(Error("Initialization failed with reason: ThirdParty. It took 0 seconds."));
    EXPECT_EQ(LinesOf(capture, "Tolvane"), expected);
  }
}

TEST_F(TolvaneStart, TheAdvertisingIdDecidesTheTesterFlagAndTheVerdictIsLoggedAtTheNextDrain) {
  struct Case {
    const char* name;
    os::AdvertisingIdMode mode;
    std::vector<std::string> testDevices;
    bool tester;
    std::string verdict;
  };
  const std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
  const std::vector<Case> cases = {
      {"listed", os::AdvertisingIdMode::Available, {"other", id}, true, "Ad ID is in the testers list."},
      {"listed in another case", os::AdvertisingIdMode::Available, {"38400000-8CF0-11BD-B23E-10B96E40000D"}, false,
       "Ad ID isn't in the testers list."},
      {"no list", os::AdvertisingIdMode::Available, {}, false, "Ad ID isn't in the testers list."},
      {"lookup fails", os::AdvertisingIdMode::LookupFails, {id}, false, "Ad ID is invalid."},
      {"empty id", os::AdvertisingIdMode::Empty, {""}, false, "Ad ID is invalid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    os::Phone& phone = os::Phone::Current();
    phone.setAdvertisingId(id);
    phone.setAdvertisingIdMode(c.mode);
    Tolvane::Config()->TestDeviceIds = c.testDevices;
    Tolvane::RegisterService(&ProbeMediationService::Instance());
    StartRemoteSettings();
    StartInventory();
    capture.Clear();

    Tolvane::Instance().Initialize();
    EXPECT_EQ(ProbeMediationService::Instance().starts, 1) << "the service does not wait for the verdict";
    RunFrame();  // the lookup
    RunFrame();  // the verdict's line
    EXPECT_EQ(Tolvane::IsTesterDevice(), c.tester);
    const std::vector<Line> lines = LinesOf(capture, "Tolvane");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), Debug(c.verdict));
  }
}

TEST_F(TolvaneStart, TheNoAdsStateIsReadFromTheInventoryWhenTheServiceIsReady) {
  RegisterProbe();
  StartRemoteSettings();
  StartInventory();
  Fendrel::AddItem("no_ads", 1);
  module.Initialize();
  EXPECT_FALSE(Tolvane::NoAds()) << "not before the service is ready";
  service.report(R::Initialized);
  EXPECT_TRUE(Tolvane::NoAds());
  EXPECT_TRUE(HasLine(Debug("NoAds Status: True")));

  Tolvane::SetNoAdsActive();
  EXPECT_EQ(Lines().back(),
            Warn("Attempting to set no ads active state when fendrel is available. This will be ignored!"));
}

TEST_F(TolvaneStart, OfflineItFailsWithNoInternetAndStartsLateWhenTheNetworkReturns) {
  RegisterProbe();
  StartRemoteSettings();
  StartInventory();
  SetOnline(false);
  std::vector<R> results;
  module.WhenReady([&](R result) { results.push_back(result); });
  module.Initialize();
  EXPECT_EQ(results, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(module.FailureReason(), F::NoInternet);
  EXPECT_EQ(service.starts, 0);

  bool initialized = false;
  module.WhenInitialized([&] { initialized = true; });
  SetOnline(true);
  ASSERT_EQ(service.starts, 1);
  service.report(R::Initialized);
  EXPECT_TRUE(initialized);
  EXPECT_EQ(results.size(), 1u) << "a served WhenReady waiter is not called again";

  // From then on the module follows the network.
  SetOnline(false);
  SetOnline(true);
  const std::vector<Line> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<Line>(lines.end() - 2, lines.end()),
            (std::vector<Line>{Debug("Game is OFFLINE"), Debug("Game is ONLINE")}));
  EXPECT_TRUE(HasLine(Info("LateInitializing...")));
  EXPECT_TRUE(HasLine(Info("Late Initialization completed in 0 seconds.")));
}

TEST_F(TolvaneStart, ItsHookAddsThePageWithTheServiceAndTheNoAdsStateAndStartsNothing) {
  RegisterProbe();
  Tolvane::Inject();
  EXPECT_EQ(module.State().Value(), R::NotInitialized) << "the shipped settings leave the start to the start-up chain";
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.Initialize();
  RunFrame();
  std::vector<std::string> rows;
  for (const auto& option : panel.Options()) {
    if (option->category() != "Tolvane") continue;
    rows.push_back(option->name() + (option->kind() == debug::OptionKind::Button ? "" : "=" + option->ReadText()));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Enabled=true", "Ready=false", "State=NotInitialized",
                                            "FailureReason=Unknown", "Initialize", "InitializationDuration=0",
                                            "ProbeMediationService=false", "NoAds=false", "ExpandOptions"}));
  ASSERT_NE(panel.Find("Tolvane", "ProbeMediationService"), nullptr);
  EXPECT_EQ(panel.Find("Tolvane", "ProbeMediationService")->sortPriority(), TolvaneDebugger::kServiceReadyPriority);
  panel.Find("Tolvane", "ExpandOptions")->Press();
  ASSERT_NE(panel.Find("Tolvane", "OpenDebugMenu"), nullptr);
  panel.Find("Tolvane", "OpenDebugMenu")->Press();
  EXPECT_EQ(service.debugMenus, 1);
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
