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
//   os::ActivityManager manager = activity.getApplicationContext().getSystemService("activity");
//   os::MemoryInfo memory;
//   manager.getMemoryInfo(memory);        // memory.availMem: bytes available to apps
//
// The answers come from the current engine's Phone (Phone.h). Main thread or any thread.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace os {

class BridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PackageManager;
class Context;
class SystemVibrator;
class View;

// The app's current activity (the engine player's "currentActivity").
class Activity {
 public:
  static Activity current();
  bool valid() const { return valid_; }
  PackageManager getPackageManager() const;
  Context getApplicationContext() const;
  // The app's own package (the application identifier).
  std::string getPackageName() const;
  // A system service by name; "vibrator" is the one there is (Vibration.h). Counted as a lookup.
  SystemVibrator getSystemService(const std::string& name) const;
  // A view of the activity by id; kContentViewId is the one there is (Vibration.h). Counted.
  View findViewById(int id) const;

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

// "android.app.ActivityManager$MemoryInfo": filled by ActivityManager::getMemoryInfo.
class MemoryInfo {
 public:
  static constexpr const char* kClassName = "android.app.ActivityManager$MemoryInfo";
  std::int64_t availMem = 0;  // bytes available to apps
  std::int64_t totalMem = 0;  // bytes the device has
};

// The "activity" system service.
class ActivityManager {
 public:
  // Throws BridgeError when the phone is set to fail the query.
  void getMemoryInfo(MemoryInfo& info) const;
};

// The application context.
class Context {
 public:
  static constexpr const char* kActivityService = "activity";
  // The system service of that name; only "activity" is there (any other throws BridgeError).
  ActivityManager getSystemService(const std::string& name) const;

 private:
  friend class Activity;
  bool valid_ = false;
};

// Where a package was installed from ("android.content.pm.InstallSourceInfo", API level 30 on).
class InstallSourceInfo {
 public:
  std::optional<std::string> getInitiatingPackageName() const { return initiating_; }
  std::optional<std::string> getInstallingPackageName() const { return installing_; }
  std::optional<std::string> getOriginatingPackageName() const { return originating_; }
  // The package-source code (API level 33 on; below it throws BridgeError, as the method is missing).
  int getPackageSource() const;

 private:
  friend class PackageManager;
class SystemVibrator;
class View;
  std::optional<std::string> initiating_;
  std::optional<std::string> installing_;
  std::optional<std::string> originating_;
  int packageSource_ = 0;
  int apiLevel_ = 0;
};

// "android.content.pm.PackageManager". Both lookups throw BridgeError when the phone is set to
// fail them; getInstallSourceInfo also below API level 30.
class PackageManager {
 public:
  std::optional<std::string> getInstallerPackageName(const std::string& packageName) const;
  InstallSourceInfo getInstallSourceInfo(const std::string& packageName) const;
};

// Device facts.
class Device {
 public:
  static std::string installSource();  // the installer package name
  static int apiLevel();
  static std::int64_t availableMemory();  // bytes
  static std::int64_t totalMemory();      // bytes
};

}  // namespace os
