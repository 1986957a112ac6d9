#pragma once
// The phone the game runs on, as its operating system reports it: one per engine, so every test
// starts from an untouched phone. The game and the SDK read it through the bridge classes
// (Bridge.h, Network.h); tests and tools set it up here.
//
//   os::Phone& phone = os::Phone::Current();
//   phone.OverrideReachability(os::NetworkReachability::NotReachable);       // offline
//   phone.setAdvertisingIdMode(os::AdvertisingIdMode::LookupFails, "no services");
//
// The advertising id is made once per install and kept in the persistent-data folder
// ("os/advertising_id"); without a persistent-data folder it lives as long as the phone.
// Thread-safe.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Haptics.h"
#include "platform/os/Network.h"

namespace os {

// The operating system the phone runs.
enum class OperatingSystem { Android, Ios };

// How the advertising-id lookup behaves.
enum class AdvertisingIdMode {
  Available,    // the lookup gives the install's id
  LookupFails,  // AdvertisingIdClient::getAdvertisingIdInfo throws BridgeError
  ReadFails,    // AdInfo::getId throws BridgeError
  Empty,        // the lookup succeeds with an empty id
};

class Phone {
 public:
  // The current engine's phone.
  static Phone& Current();

  Phone() = default;
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  // Android unless set.
  OperatingSystem operatingSystem() const;
  void setOperatingSystem(OperatingSystem system);
  // The store the app was installed from ("com.android.vending" unless set).
  std::string installSource() const;
  void setInstallSource(std::string source);
  // The operating system's API level (33 unless set).
  int apiLevel() const;
  void setApiLevel(int level);
  // Memory available to apps, in bytes: what the machine has free unless set.
  std::int64_t availableMemory() const;
  void setAvailableMemory(std::optional<std::int64_t> bytes);

  // What the network interfaces say, unless overridden.
  NetworkReachability reachability() const;
  void OverrideReachability(std::optional<NetworkReachability> reachability);

  AdvertisingIdMode advertisingIdMode() const;
  void setAdvertisingIdMode(AdvertisingIdMode mode, std::string failureMessage = "Advertising id unavailable");
  // The install's advertising id, made and kept on first use; lookups do not change it.
  std::string advertisingId();
  // Replaces the install's id (kept like a made one).
  void setAdvertisingId(std::string id);
  // How many advertising-id lookups were made (getAdvertisingIdInfo calls).
  int advertisingIdLookups() const;

  // Every haptic pattern played (Haptics.h), oldest first.
  std::vector<HapticPattern> haptics() const;
  void ClearHaptics();

 private:
  friend class AdvertisingIdClient;
  friend class AdInfo;
  friend class Haptics;
  void RecordHaptic(HapticPattern pattern);
  std::string failureMessage() const;
  void CountLookup();

  mutable std::mutex mutex_;
  OperatingSystem operatingSystem_ = OperatingSystem::Android;
  std::string installSource_ = "com.android.vending";
  int apiLevel_ = 33;
  std::optional<std::int64_t> availableMemory_;
  std::optional<NetworkReachability> reachability_;
  AdvertisingIdMode advertisingIdMode_ = AdvertisingIdMode::Available;
  std::string failureMessage_;
  std::string advertisingId_;  // kept in memory once read or made
  int lookups_ = 0;
  std::vector<HapticPattern> haptics_;
};

}  // namespace os
