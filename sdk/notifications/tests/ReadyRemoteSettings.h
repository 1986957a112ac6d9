#pragma once
// Brings the remote-settings module to a final state for tests of the modules that wait for it:
// FinishRemoteSettings(false) without any provider (FailedToInitialize with NoService, at once);
// FinishRemoteSettings(true) with a provider that is ready at once and has no values, after the
// consent module it waits for has finished (Initialized, a few frames later).

#include "platform/engine/Engine.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/contracts/InitializationResult.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/remoteconfig/IRemoteSettingsService.h"

namespace QuillmoorGames::Toskel::testing {

class EmptyRemoteSettings final : public CavishModule::IRemoteSettingsService {
 public:
  void Initialize() override {}
  bool Ready() const override { return true; }
  void WhenReady(ReadyCallback callback) override { callback(InitializationResult::Initialized); }
  KordinModule::StoredValue GetValue(const CavishModule::RemoteValueType&, std::string_view) override { return {}; }
};

inline void FinishRemoteSettings(bool ready) {
  static EmptyRemoteSettings provider;
  if (ready) {
    using DataUsageConsent::DataUsageConsentManager;
    PrivacyPolicyPopup::PrivacyPolicy::Config()->SetMode(PrivacyPolicyPopup::RedirectMode::OpenWebpage);
    PrivacyPolicyPopup::PrivacyPolicy::Instance().Initialize();
    engine::StoredPreferences::Current().SetInt(DataUsageConsentManager::UserConsentKey, 1);  // answered before
    DataUsageConsentManager::PreInitialize();
    DataUsageConsentManager::Instance().Initialize();
    CavishModule::Cavish::RegisterService("EmptyRemoteSettings", &provider);
  }
  CavishModule::Cavish::Instance().Initialize();
  for (int frame = 0; frame < 10 && !IsFinal(CavishModule::Cavish::Instance().State().Value()); ++frame) {
    engine::Engine::Get().RunFrame(0.01);
  }
}

}  // namespace QuillmoorGames::Toskel::testing
