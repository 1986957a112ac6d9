/*
 * Makes the consent module known to the engine as the library "sdk_consent": its settings assets,
 * its view components and the hooks that the engine runs at set load phases.
 */
#include "sdk/consent/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/consent/DataUsageConsentConfig.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/consent/RegulationLookupServices.h"
#include "sdk/consent/usercentrics/UsercentricsDataUsageConsentService.h"
#include "sdk/consent/views/DataConsentLocalizedView.h"
#include "sdk/consent/views/DetailedConsentView.h"

namespace QuillmoorGames::DataUsageConsent {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_consent", [](engine::LibraryTypes& types) {
    // The consent settings hold one lookup and name it by its registered type, so both lookups are
    // registered here to be choosable.
    types.Asset<DataUsageConsentConfig>()
        .Asset<CorvaneRegulationLookupService>()
        .Asset<GoogleRegulationLookupService>()
        .Asset<UsercentricsDataUsageConsentServiceConfig>()
        .Component<DetailedConsentView>()
        .Component<DataConsentLocalizedView>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "UsercentricsDataUsageConsentService::Inject",
                   &UsercentricsDataUsageConsentService::Inject);
    // The phase, not the place in this list, ties a hook to its moment: this is the phase in which
    // the module starts its regulation lookup.
    types.LoadHook(engine::LoadPhase::SubsystemRegistration, "DataUsageConsentManager::PreInitialize",
                   &DataUsageConsentManager::PreInitialize);
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "DataUsageConsentManager::Inject", &DataUsageConsentManager::Inject);
  });
}

}  // namespace QuillmoorGames::DataUsageConsent
