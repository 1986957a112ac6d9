#pragma once
// Firebase stand-in: remote configuration. The server's values come from the behaviour file:
//   "remoteConfig": {
//     "values": { "Levels": {"LevelList": [...]}, "UnlockPolygonLevel": "5", "ShowAds": true },
//     "fetch": { "delaySeconds": 0.5 }, "activate": {}, "setDefaults": {}, "setConfigSettings": {}
//   }
// A value that is not text reaches the game as its JSON text ("true", "5", the object's JSON).
// The four operations are scripted like any other (Behaviour.h); "fail" faults the task with a
// FirebaseException.
//
// As with the real service: defaults apply when their task completes; a fetch reads the server
// values but the game sees them only after ActivateAsync (true when it activated newer values);
// a fetch within the cache expiration of the last successful one (FetchAsync(): the minimum fetch
// interval) completes without asking the server; a fetch slower than the fetch time-out fails.
//
//   auto& config = firebase::FirebaseRemoteConfig::DefaultInstance();
//   co_await config.FetchAsync();
//   co_await config.ActivateAsync();
//   std::string levels = config.GetValue("Levels").StringValue();
//
// One per engine; any thread may read values.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/async/Task.h"
#include "platform/standins/firebase/FirebaseApp.h"

namespace vendor::firebase {

// A value's text could not be read as the type asked for.
class FormatError : public VendorError {
 public:
  using VendorError::VendorError;
};

struct ConfigSettings {
  std::uint64_t FetchTimeoutInMilliseconds = 30'000;
  std::uint64_t MinimumFetchIntervalInMilliseconds = 12 * 3600 * 1000;
};

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

using DefaultValue = std::variant<bool, std::int64_t, double, std::string>;

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

  ValueSource Source() const { return source_; }
  const std::string& StringValue() const { return text_; }
  // "true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off" in any case; "" is false. Else FormatError.
  bool BooleanValue() const;
  // The whole text as a number; "" is 0. Else FormatError.
  std::int64_t LongValue() const;
  double DoubleValue() const;

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

class FirebaseRemoteConfig {
 public:
  static FirebaseRemoteConfig& DefaultInstance();

  engine::Task<void> SetConfigSettingsAsync(ConfigSettings settings);
  ConfigSettings configSettings() const;
  engine::Task<void> SetDefaultsAsync(std::map<std::string, DefaultValue> defaults);
  engine::Task<void> FetchAsync();
  engine::Task<void> FetchAsync(double cacheExpirationSeconds);
  engine::Task<bool> ActivateAsync();

  // The active server value, else the default, else the static "" (source StaticValue).
  ConfigValue GetValue(const std::string& key) const;
  // Every key with an active or default value, in order.
  std::vector<std::string> Keys() const;

  // How many fetches reached the server (tests).
  int serverFetches() const;

 private:
  friend struct FirebaseState;
  FirebaseRemoteConfig() = default;
  engine::Task<void> Fetch(double cacheExpirationSeconds, const std::string& call);

  mutable std::mutex mutex_;
  ConfigSettings settings_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool fetchedIsNew_ = false;
  std::optional<double> lastFetch_;  // real time of the last successful server fetch
  int serverFetches_ = 0;
};

}  // namespace vendor::firebase
