/*
 * Lists the Firebase provider's settings by name for the engine's field machinery, tying each name
 * to the member that holds it.
 */
#include "sdk/remoteconfig/services/firebase/FirebaseRemoteConfigServiceConfig.h"

namespace QuillmoorGames::CavishModule::Services::Firebase {

void FirebaseRemoteConfigServiceConfig::DeclareFields(engine::FieldList<FirebaseRemoteConfigServiceConfig>& fields) {
  using Config = FirebaseRemoteConfigServiceConfig;
  // The names are the keys of the settings asset, mixed capitals included, so renaming a member
  // must leave its string alone.
  fields.Add("CustomConfigSettings", &Config::CustomConfigSettings)
      .Add("fetchTimeout", &Config::fetchTimeout)
      .Add("minimumFetchInterval", &Config::minimumFetchInterval)
      .Add("CustomFetchCacheDuration", &Config::CustomFetchCacheDuration)
      .Add("fetchCacheDuration", &Config::fetchCacheDuration)
      .Add("CustomInitializationTimeoutContext", &Config::CustomInitializationTimeoutContext)
      .Add("StartTimeoutBeforeFirebaseSdkReady", &Config::StartTimeoutBeforeFirebaseSdkReady)
      .Add("StopTimeoutAfterFetchingComplete", &Config::StopTimeoutAfterFetchingComplete);
}

}  // namespace QuillmoorGames::CavishModule::Services::Firebase
