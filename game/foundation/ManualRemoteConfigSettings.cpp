/*
 * Binds the victory screen's settings to their remote keys and hands the loaded asset to the
 * remote-settings module.
 */
#include "game/foundation/ManualRemoteConfigSettings.h"

#include "platform/engine/BuiltinResources.h"
#include "sdk/core/module/RemoteConfigRegistration.h"
#include "sdk/core/module/RemoteSettingAttribute.h"

void ManualRemoteConfigSettings::DeclareFields(engine::FieldList<ManualRemoteConfigSettings>& fields) {
  using QuillmoorGames::CavishModule::Attributes::RemoteSettingAttribute;
  // The first name is the stored field and the attribute holds the remote key. They differ for
  // rewardShow ("hitRewardShow") and levelShowIndex ("levelIndex"), so neither can be derived from
  // the other.
  fields.Add("showStartMenu", &ManualRemoteConfigSettings::showStartMenu, RemoteSettingAttribute("showStartMenu"))
      .Add("showMap", &ManualRemoteConfigSettings::showMap, RemoteSettingAttribute("showMap"))
      .Add("rewardShow", &ManualRemoteConfigSettings::rewardShow, RemoteSettingAttribute("hitRewardShow"))
      .Add("levelShowIndex", &ManualRemoteConfigSettings::levelShowIndex, RemoteSettingAttribute("levelIndex"))
      .Add("moreIndex", &ManualRemoteConfigSettings::moreIndex, RemoteSettingAttribute("moreIndex"));
}

void ManualRemoteConfigSettings::Inject() {
  // The test keeps an empty pointer from being registered when loading fails.
  if (auto settings = engine::BuiltinResources::Load<ManualRemoteConfigSettings>(kPath)) {
    QuillmoorGames::Toskel::RemoteConfigRegistration::Register(std::move(settings));
  }
}
