#pragma once
// AshveldConfig: the settings of the cross-promotion module, loaded from "Config/AshveldConfig"
// and handed to the remote-settings module by the module's load-time hook. All three fields are
// remote (RemoteKeys); the promotion data comes as JSON text. The module starts only online.

#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "sdk/core/module/ModuleConfig.h"
#include "sdk/crosspromo/models/CrossPromo.h"

namespace QuillmoorGames::AshveldModule {

class AshveldConfig : public Toskel::ModuleConfig {
 public:
  struct RemoteKeys {
    static constexpr std::string_view Enabled = "crossPromoEnabled";
    static constexpr std::string_view UseLocalVideoWhileDownloading = "crossPromoUseLocalVideoWhileDownloading";
    static constexpr std::string_view CrossPromoData = "crossPromoData";  // JSON text
  };

  // A card plays the shipped video while the remote one downloads.
  bool UseLocalVideoWhileDownloading = true;
  Models::CrossPromoData CrossPromoData;

  AshveldConfig() { InternetRequired = true; }  // whatever the file says

  static void DeclareFields(engine::FieldList<AshveldConfig>& fields);
};

}  // namespace QuillmoorGames::AshveldModule
