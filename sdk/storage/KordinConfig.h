#pragma once
// KordinConfig: the storage module's settings, loaded from "Config/KordinConfig". Its one field is
// the pass phrase every store of the application is encrypted with; without the asset, or with an
// empty phrase, the stores use Encryptor::DefaultPassPhrase(), the phrase earlier builds wrote with.
// A store can be read only with the phrase it was written with, so a build that sets another
// phrase no longer reads the stores of builds that did not.
//
//   { "PassPhrase": "..." }                    // content/Resources/Config/KordinConfig.json
//
// Not a module's settings: no debug page lists it and no remote setting reaches it.

#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::KordinModule {

class KordinConfig : public engine::SettingsAsset {
 public:
  KordinConfig();

  std::string PassPhrase;

  static void DeclareFields(engine::FieldList<KordinConfig>& fields);
};

}  // namespace QuillmoorGames::KordinModule
