#pragma once
// The ads tests' shared set-up: the shipped content (ShippedContentFixture), the fake mediation
// service, and the steps most tests start with.

#include <string>
#include <vector>

// The test fixture first: sdk/core's test probes name the logging namespace from inside
// Toskel, where the date-time utility's Toskel::Utilities would hide it.
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/ads/tests/FakeMediation.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::TolvaneModule::testing {

class AdsFixture : public Toskel::testing::ShippedContentFixture {
 protected:
  using R = Toskel::InitializationResult;
  using Fendrel = FendrelModule::Fendrel;
  using Cavish = CavishModule::Cavish;

  std::vector<Toskel::testing::Line> Lines() const { return Toskel::testing::LinesOf(capture, "Tolvane"); }
  // A fresh run on a fresh install: new singletons and class-level state, empty stored preferences
  // (the inventory keeps its items there), the dispatcher and the routine host up.
  static void FreshInstall() {
    Toskel::testing::FreshState::Reset();
    engine::StoredPreferences::Current().DeleteAll();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    Toskel::Managers::CoroutineManager::Instance();
  }
  FakeMediationService& Fake() const { return FakeMediationService::Instance(); }
  // A record as a service ad would fill it.
  static std::shared_ptr<AdDTO> Record(std::string format) {
    auto ad = std::make_shared<AdDTO>();
    ad->Id = "unit";
    ad->Format = std::move(format);
    ad->MediationSource = "Fake";
    ad->Source = "NetworkA";
    return ad;
  }

  // Remote settings failed, the inventory ready (owning the no-ads item when asked), the module
  // started and its service reported ready.
  static void StartReady(bool ownNoAds = false) {
    FakeMediationService& fake = FakeMediationService::Instance();
    Tolvane::RegisterService(&fake);
    Cavish::Instance().Initialize();
    Fendrel::Instance().Initialize();
    if (ownNoAds) Fendrel::AddItem("no_ads", 1);
    Tolvane::Instance().Initialize();
    fake.report(R::Initialized);
    ASSERT_TRUE(Tolvane::Instance().Ready());
  }
  // The module's lines ("Tolvane: ...") and the fake ads' calls, in order, from the module's
  // report on (or from the last Clear when it is not in the capture).
  std::vector<std::string> Trace() const {
    std::vector<std::string> trace;
    for (const engine::LogEntry& entry : capture.entries()) {
      if (entry.tag == "FakeAds") {
        trace.push_back(entry.message);
      } else if (entry.tag == "Tolvane") {
        std::string text = entry.message;
        if (std::size_t end = text.rfind("\n["); end != std::string::npos) text.resize(end);
        if (text == "Initialization completed in 0 seconds.") {
          trace.clear();
          continue;
        }
        trace.push_back("Tolvane: " + text);
      }
    }
    return trace;
  }
  void SetAllLoaded(bool loaded) {
    FakeMediationService& fake = FakeMediationService::Instance();
    fake.banner.isLoaded = fake.interstitial.isLoaded = fake.rewardedVideo.isLoaded = fake.appOpen.isLoaded =
        fake.mrec.isLoaded = loaded;
  }

};

}  // namespace QuillmoorGames::TolvaneModule::testing
