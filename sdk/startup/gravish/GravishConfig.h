#pragma once
// GravishConfig: the settings of the forced-update module ("Config/GravishConfig"): the switch,
// the lowest application version allowed and whether an older one must update (forced) or may
// skip (soft), the popup that says so and the store pages it opens.
//
//   std::shared_ptr<GravishConfig> config = Gravish::Config();
//   if (config->forceUpdate) ...   // forced mode: the popup has only the update button
//
// The switch, the mode and the minimum version are remote ("gravishEnabled", "forceUpdate",
// "minimumVersion", RemoteKeys); each takes the asset's value as its remote default. The module
// always needs the network: started offline it fails with NoInternet and starts again once the
// network returns.

#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/BuiltinResources.h"
#include "sdk/core/module/ModuleConfig.h"

namespace QuillmoorGames::GravishModule {

class GravishConfig : public Toskel::ModuleConfig {
 public:
  struct RemoteKeys {
    static constexpr std::string_view Enabled = "gravishEnabled";
    static constexpr std::string_view ForceUpdate = "forceUpdate";
    static constexpr std::string_view MinimumVersion = "minimumVersion";
  };

  // Forced mode: an older application can only go to the store; the start never ends.
  bool forceUpdate = false;
  // The lowest application version allowed (VersionNumber.h); empty or not a version: no check.
  std::string minimumVersion;
  // The object file whose first root holds the UpdateRequiredPopup.
  engine::AssetRef<engine::ObjectFile> popupTemplate;
  // The store page on the other mobile platform (the debug page's button only).
  std::string appStoreLink;
  // The store page the popup's update buttons open.
  std::string playStoreLink;
  // The system back key skips the update in soft mode.
  bool _androidSystemBackButtonEnabled = true;

  GravishConfig() { InternetRequired = true; }  // whatever the file says

  static void DeclareFields(engine::FieldList<GravishConfig>& fields);
};

}  // namespace QuillmoorGames::GravishModule
