#pragma once
// FirebaseRemoteConfigServiceConfig: the Firebase remote-configuration provider's settings
// ("Config/FirebaseRemoteConfigServiceConfig"): the vendor's fetch settings, the cache expiration
// of the fetch, and how the provider's start is timed.
//
//   { "fetchTimeout": 5000, "minimumFetchInterval": 42, "fetchCacheDuration": 5000 }

#include <cstdint>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::CavishModule::Services::Firebase {

class FirebaseRemoteConfigServiceConfig : public engine::SettingsAsset {
 public:
  // Hand the vendor the fetch settings below before anything else.
  bool CustomConfigSettings = true;
  // Milliseconds.
  std::uint64_t fetchTimeout = 5000;
  // Milliseconds (42 ms, not 42 s).
  std::uint64_t minimumFetchInterval = 42;
  // Fetch with the cache expiration below instead of the vendor's own.
  bool CustomFetchCacheDuration = true;
  // Milliseconds.
  std::uint64_t fetchCacheDuration = 5000;
  // Time the start on a context of its own ("FirebaseRemoteConfigService") instead of the shared
  // "InitializationContext".
  bool CustomInitializationTimeoutContext = false;
  // Start the timeout at once, even when the Firebase bridge is ready already.
  bool StartTimeoutBeforeFirebaseSdkReady = false;
  // Keep the timeout running until the fetch is over; else it stops once the bridge is ready.
  bool StopTimeoutAfterFetchingComplete = false;

  static void DeclareFields(engine::FieldList<FirebaseRemoteConfigServiceConfig>& fields);
};

}  // namespace QuillmoorGames::CavishModule::Services::Firebase
