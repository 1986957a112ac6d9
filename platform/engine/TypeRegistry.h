#pragma once
// The engine's two type registries (how a registry works: platform/serialization/TypeRegistry.h):
// the component types that object files name, and the settings-asset types that files name in
// "type". Libraries fill them from their RegisterTypes (LibraryTypes.h).

#include "platform/engine/Component.h"
#include "platform/serialization/TypeRegistry.h"

namespace engine {

class SettingsAsset;
using ComponentTypes = TypeRegistry<Component>;
using AssetTypes = TypeRegistry<SettingsAsset>;

}  // namespace engine
