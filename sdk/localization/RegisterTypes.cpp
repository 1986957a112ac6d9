/*
 * Passes one callback to the engine under the library name "sdk_localization", which declares the
 * module's components, assets and load hook together.
 */
#include "sdk/localization/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/localization/LocalizedView.h"
#include "sdk/localization/LocalizedViewWithImage.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/scriptables/LanguageConfig.h"
#include "sdk/localization/scriptables/RawDataStore.h"

namespace QuillmoorGames::Localization {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_localization", [](engine::LibraryTypes& types) {
    types.Component<LocalizedView>().Component<LocalizedViewWithImage>();
    types.Asset<Scriptables::LanguageConfig>().Asset<Scriptables::RawDataStore>();
    // The BeforeSceneLoad phase matters: run later, a view in the first scene could ask for texts
    // while no main service is set.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Pellinor::InjectDefault", &Pellinor::InjectDefault);
  });
}

}  // namespace QuillmoorGames::Localization
