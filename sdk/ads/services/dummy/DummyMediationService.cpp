/*
 * Loads the settings once, keeps the outcome in a shared slot, and initializes the five ads before
 * reporting the result through the callback.
 */
#include "sdk/ads/services/dummy/DummyMediationService.h"


#include "sdk/core/module/QVUtility.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::TolvaneModule::Services::Dummy {

namespace {
// `loaded` is separate from `config` because a missing asset leaves `config` null; without the
// flag, every call would try to load it again.
struct ConfigSlot {
  bool loaded = false;
  std::shared_ptr<DummyMediationServiceConfig> config;
};
}  // namespace

void DummyMediationService::RegisterToModule() { MediationService::RegisterToModule(); }

DummyMediationServiceConfig* DummyMediationService::LoadedConfig() {
  ConfigSlot& slot = Toskel::ClassState<ConfigSlot>::Get();
  if (!slot.loaded) {
    slot.config = Toskel::QVUtility::LoadConfig<DummyMediationServiceConfig>();
    slot.loaded = true;
  }
  return slot.config.get();
}

void DummyMediationService::Initialize(SetResult setResult) {
  banner_.Initialize();
  interstitial_.Initialize();
  rewardedVideo_.Initialize();
  appOpen_.Initialize();
  mrec_.Initialize();
  const DummyMediationServiceConfig* config = LoadedConfig();
  // A missing asset counts as success. The callback runs before this method returns, so the caller
  // must be ready for it by then.
  const bool success = config ? config->InitializeSuccessfully : true;
  if (setResult) {
    setResult(success ? Toskel::InitializationResult::Initialized : Toskel::InitializationResult::FailedToInitialize);
  }
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Dummy
