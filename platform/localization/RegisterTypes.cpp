/*
 * Registers Locale as an asset type of this library, under the library name platform_localization.
 */
#include "platform/localization/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "platform/localization/Locale.h"

namespace engine::localization {

void RegisterTypes() {
  RegisterLibrary("platform_localization", [](LibraryTypes& types) { types.Asset<Locale>(); });
}

}  // namespace engine::localization
