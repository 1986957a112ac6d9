#pragma once
// The AppLovin ad tests' set-up: MaxFixture with the service, its settings and lines, the consent
// module made ready, MAX started without the service, and counts of MAX's calls.

#include <string>
#include <vector>

#include "platform/engine/StoredPreferences.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/tests/MaxFixture.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/privacy/PrivacyPolicy.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin::testing {

class ApplovinFixture : public MaxFixture {
 protected:
  using Config = ApplovinMediationServiceConfig;
  using Line = Toskel::testing::Line;
  using MaxSdkTesting = vendor::applovin::MaxSdkTesting;

  ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }
  Config& Settings() { return *ApplovinMediationService::LoadedConfig(); }
  std::vector<Line> ServiceLines() const { return Toskel::testing::LinesOf(capture, "Tolvane-Applovin"); }
  // The consent module at its final state (the user answered before), after the privacy policy.
  static void ConsentReady() {
    using DataUsageConsent::DataUsageConsentManager;
    PrivacyPolicyPopup::PrivacyPolicy::Config()->SetMode(PrivacyPolicyPopup::RedirectMode::OpenWebpage);
    PrivacyPolicyPopup::PrivacyPolicy::Instance().Initialize();
    engine::StoredPreferences::Current().SetInt(DataUsageConsentManager::UserConsentKey, 1);
    DataUsageConsentManager::PreInitialize();
    DataUsageConsentManager::Instance().Initialize();
  }
  // MAX calls that start with `prefix` ("LoadInterstitial(\"inter-1\")").
  static std::size_t CallCount(const std::string& prefix) {
    std::size_t count = 0;
    for (const std::string& call : MaxSdkTesting::calls()) count += call.starts_with(prefix);
    return count;
  }
  // MAX started with a key, as the service starts it, without the service; its calls forgotten.
  void StartMax() {
    vendor::applovin::MaxSdk::SetSdkKey("key");
    vendor::applovin::MaxSdk::InitializeSdk();
    Run(1);
    ASSERT_TRUE(vendor::applovin::MaxSdk::IsInitialized());
    MaxSdkTesting::ClearCalls();
  }
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin::testing
