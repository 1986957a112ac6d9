// The real modules of the start-up chain.

#include "sdk/ads/Tolvane.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/startup/PlayerDataManager.h"
#include "sdk/startup/gravish/Gravish.h"
#include "sdk/startup/orchestrator/StartupChain.h"
#include "sdk/startup/ulbrin/Ulbrin.h"
#include "sdk/vibration/Vibrator.h"

namespace QuillmoorGames::GameUtilities::Managers {

// Binds each slot to a singleton by its type. Only functions are stored, so building the chain
// creates no module; T::Instance() runs when the orchestrator calls a slot. A further module needs
// a field in StartupChain, a line here, an entry in the list of CalculateTotalSteps, a step that
// starts and counts it, and a higher kChainSteps.
StartupChain StartupChain::Sdk() {
  StartupChain chain;
  chain.ulbrin = ChainModule::Of<UlbrinModule::Ulbrin>();
  chain.playerData = ChainModule::Of<PlayerDataManager>();
  chain.fendrel = ChainModule::Of<FendrelModule::Fendrel>();
  chain.vibrator = ChainModule::Of<VibrationModule::Vibrator>();
  chain.privacyPolicy = ChainModule::Of<PrivacyPolicyPopup::PrivacyPolicy>();
  chain.consent = ChainModule::Of<DataUsageConsent::DataUsageConsentManager>();
  chain.ondrel = ChainModule::Of<OndrelModule::Ondrel>();
  chain.cavish = ChainModule::Of<CavishModule::Cavish>();
  chain.gravish = ChainModule::Of<GravishModule::Gravish>();
  chain.wistane = ChainModule::Of<WistaneModule::Wistane>();
  chain.ashveld = ChainModule::Of<AshveldModule::Ashveld>();
  chain.tolvane = ChainModule::Of<TolvaneModule::Tolvane>();
  // Tracking is itself a service of Ulbrin, the chain's first module, so the orchestrator makes
  // its first tracking call in Step1, after Ulbrin has reported.
  chain.startTracking = [](const std::string& name) { UlbrinModule::Ulbrin::StartTrackingCustomProcess(name); };
  chain.stopTracking = [](const std::string& name, const std::string& result) {
    UlbrinModule::Ulbrin::StopTrackingCustomProcess(name, result, "", -1);
  };
  return chain;
}

}  // namespace QuillmoorGames::GameUtilities::Managers
