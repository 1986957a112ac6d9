/*
 * Registers the settings asset and the popup component by type, and hooks the module's Inject to
 * run before a scene loads.
 */
#include "sdk/privacy/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/privacy/PrivacyPolicyConfig.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_privacy", [](engine::LibraryTypes& types) {
    types.Asset<PrivacyPolicyConfig>().Component<PrivacyPolicyView>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "PrivacyPolicy::Inject", &PrivacyPolicy::Inject);
  });
}

}  // namespace QuillmoorGames::PrivacyPolicyPopup
