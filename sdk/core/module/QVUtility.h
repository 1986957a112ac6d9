#pragma once
// QVUtility::LoadConfig<T>(): the settings asset of type T from the built-in resources at
// "Config/" + T's simple class name (no namespace), or none when there is no such asset (or it is
// damaged: the resources log why). Every load gives the same shared object, so a field the
// remote-settings module writes is seen by every reader. Main thread.
//
//   std::shared_ptr<GameConfig> config = QVUtility::LoadConfig<GameConfig>();   // "Config/GameConfig"

#include <memory>
#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::Toskel {

class QVUtility {
 public:
  template <class T>
  static std::shared_ptr<T> LoadConfig() {
    return engine::BuiltinResources::Load<T>(ConfigPath<T>());
  }
  template <class T>
  static std::string ConfigPath() {
    return "Config/" + engine::SimpleTypeName<T>();
  }
};

}  // namespace QuillmoorGames::Toskel
