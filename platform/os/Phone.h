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

// Where the app was installed from, as the package manager reports it.
struct InstallSourceDetails {
  std::optional<std::string> initiating;
  std::optional<std::string> installing;
  std::optional<std::string> originating;
  int packageSource = 0;  // the package-source code: 0 unspecified, 1 other, 2 store, 3 local file, 4 downloaded file
};

// The operating system the build runs on: a phone's, or another (a desktop or the editor).
enum class OperatingSystem { Android, Ios, Other };

// One entry of the phone's haptic record: when (the engine's real time) and what was felt
// ("Selection" for a haptic pattern, "vibrate OneShot(150 ms, amplitude 255)", "feedback 1 flags 2").
struct HapticEvent {
  double time = 0;
  std::string what;
  friend bool operator==(const HapticEvent&, const HapticEvent&) = default;
};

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
  // The install-source record (installing and initiating "com.android.vending", source code 2 -
  // a store - unless set); installSource() reads its installing package.
  InstallSourceDetails installSourceDetails() const;
  void setInstallSourceDetails(InstallSourceDetails details);
  // When set, the package manager's install-source lookups throw BridgeError with this message.
  std::optional<std::string> installSourceFailure() const;
  void setInstallSourceFailure(std::optional<std::string> message);
  // The operating system's API level (33 unless set).
  int apiLevel() const;
  void setApiLevel(int level);
  // The language the phone's user chose for the system, as a locale code ("en" unless set;
  // "zh-hans", "pt-BR" and the like as the system names them).
  std::string systemLanguage() const;
  void setSystemLanguage(std::string code);
  // Memory available to apps, in bytes: what the machine has free unless set.
  std::int64_t availableMemory() const;
  void setAvailableMemory(std::optional<std::int64_t> bytes);
  // When set, ActivityManager::getMemoryInfo throws BridgeError with this message.
  std::optional<std::string> memoryInfoFailure() const;
  void setMemoryInfoFailure(std::optional<std::string> message);
  // The device's whole memory, in bytes: what the machine has unless set.
  std::int64_t totalMemory() const;
  void setTotalMemory(std::optional<std::int64_t> bytes);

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

  // Everything felt, oldest first: haptic patterns (Haptics.h), vibrations and haptic feedback
  // (Vibration.h).
  std::vector<HapticEvent> haptics() const;
  void ClearHaptics();

  // The vibration hardware: a vibrator (true unless set), with amplitude control (true unless set).
  bool hasVibrator() const;
  void setHasVibrator(bool has);
  bool hasAmplitudeControl() const;
  void setHasAmplitudeControl(bool has);
  // What the player view's haptic feedback answers (performed, unless set), or the failure it
  // throws as BridgeError when one is set.
  bool hapticFeedbackAnswer() const;
  void setHapticFeedbackAnswer(bool performed);
  std::optional<std::string> hapticFeedbackFailure() const;
  void setHapticFeedbackFailure(std::optional<std::string> message);
  // How many framework lookups (a class, a service, a view, the build's API level) were made.
  int frameworkLookups() const;

 private:
  friend class AdvertisingIdClient;
  friend class IosAdvertisingIdentifier;
  friend class AdInfo;
  friend class Haptics;
  friend class BuildVersion;
  friend class VibrationEffect;
  friend class SystemVibrator;
  friend class View;
  friend class Activity;
  void RecordHaptic(std::string what);
  void CountFrameworkLookup();
  std::string failureMessage() const;
  void CountLookup();

  mutable std::mutex mutex_;
  OperatingSystem operatingSystem_ = OperatingSystem::Android;
  InstallSourceDetails installSource_{"com.android.vending", "com.android.vending", std::nullopt, 2};
  std::optional<std::string> installSourceFailure_;
  int apiLevel_ = 33;
  std::string systemLanguage_ = "en";
  std::optional<std::int64_t> availableMemory_;
  std::optional<std::string> memoryInfoFailure_;
  std::optional<std::int64_t> totalMemory_;
  std::optional<NetworkReachability> reachability_;
  AdvertisingIdMode advertisingIdMode_ = AdvertisingIdMode::Available;
  std::string failureMessage_;
  std::string advertisingId_;  // kept in memory once read or made
  int lookups_ = 0;
  std::vector<HapticEvent> haptics_;
  bool hasVibrator_ = true;
  bool hasAmplitudeControl_ = true;
  bool hapticFeedbackAnswer_ = true;
  std::optional<std::string> hapticFeedbackFailure_;
  int frameworkLookups_ = 0;
};

}  // namespace os
