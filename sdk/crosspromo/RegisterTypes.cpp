/*
 * Makes the module's settings asset and components known to the engine under one library name, and
 * adds the hook that runs Ashveld::Inject ahead of the first scene.
 */
#include "sdk/crosspromo/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/crosspromo/AshveldConfig.h"
#include "sdk/crosspromo/samples/LoadRandomlyByButtonClick.h"
#include "sdk/crosspromo/views/CrossPromoCard.h"
#include "sdk/crosspromo/views/CrossPromoImageView.h"
#include "sdk/crosspromo/views/CrossPromoVideoView.h"

namespace QuillmoorGames::AshveldModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_crosspromo", [](engine::LibraryTypes& types) {
    types.Asset<AshveldConfig>()
        .Component<Views::CrossPromoCard>()
        .Component<Views::CrossPromoImageView>()
        .Component<Views::CrossPromoVideoView>()
        .Component<LoadRandomPromoByButtonClickSample::LoadRandomlyByButtonClick>();
    // Inject only hands the settings to remote settings; the module's state stays NotInitialized
    // until something calls Initialize.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Ashveld::Inject", &Ashveld::Inject);
  });
}

}  // namespace QuillmoorGames::AshveldModule
