#pragma once
// The phone operating system's application framework as the game calls it: the current
// activity, the advertising-id client and the device facts. The calls mirror the framework's
// classes and methods; each is logged on the engine log with the tag "OS". A failing framework
// call throws BridgeError, as the real bridge raises the framework's exception.
//
//   os::Activity activity = os::Activity::current();
//   os::AdInfo info = os::AdvertisingIdClient::getAdvertisingIdInfo(activity);
//   std::string id = info.getId();
//
// The answers come from the current engine's Phone (Phone.h). Main thread or any thread.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace os {

class BridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The app's current activity (the engine player's "currentActivity").
class Activity {
 public:
  static Activity current();
  bool valid() const { return valid_; }

 private:
  bool valid_ = false;
};

// The advertising-id information of one lookup.
class AdInfo {
 public:
  std::string getId() const;
  bool isLimitAdTrackingEnabled() const { return false; }

 private:
  friend class AdvertisingIdClient;
  std::string id_;
};

// "com.google.android.gms.ads.identifier.AdvertisingIdClient".
class AdvertisingIdClient {
 public:
  static constexpr const char* kClassName = "com.google.android.gms.ads.identifier.AdvertisingIdClient";
  // Looks the id up; throws BridgeError when the phone is set to fail, or for an invalid activity.
  static AdInfo getAdvertisingIdInfo(const Activity& context);
};

// Device facts.
class Device {
 public:
  static std::string installSource();  // the installer package name
  static int apiLevel();
  static std::int64_t availableMemory();  // bytes
};

}  // namespace os
