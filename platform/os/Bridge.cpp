// The framework calls, answered from the current engine's phone.

#include "platform/os/Bridge.h"

#include "platform/engine/Application.h"
#include "platform/base/Log.h"
#include "platform/os/Phone.h"

namespace os {
namespace {
constexpr const char* kTag = "OS";
}

Activity Activity::current() {
  // This counts on each call, so fetching the activity twice is two framework lookups; a caller
  // that keeps its Activity counts once.
  Phone::Current().CountFrameworkLookup();
  engine::Log::Info(kTag, "Player.currentActivity");
  Activity activity;
  // A default-constructed Activity stays invalid and its calls below throw BridgeError; fetching
  // it here is what makes it usable.
  activity.valid_ = true;
  return activity;
}

PackageManager Activity::getPackageManager() const {
  engine::Log::Info(kTag, "Activity.getPackageManager()");
  if (!valid_) throw BridgeError("getPackageManager: no activity");
  return PackageManager();
}

Context Activity::getApplicationContext() const {
  engine::Log::Info(kTag, "Activity.getApplicationContext()");
  if (!valid_) throw BridgeError("getApplicationContext: no activity");
  Context context;
  context.valid_ = true;
  return context;
}

// The call is logged before it is checked, so a refused call still leaves its line in the log.
ActivityManager Context::getSystemService(const std::string& name) const {
  engine::Log::Info(kTag, "Context.getSystemService(\"" + name + "\")");
  if (!valid_) throw BridgeError("getSystemService: no context");
  if (name != kActivityService) throw BridgeError("getSystemService: no service \"" + name + "\"");
  return ActivityManager();
}

void ActivityManager::getMemoryInfo(MemoryInfo& info) const {
  Phone& phone = Phone::Current();
  engine::Log::Info(kTag, "ActivityManager.getMemoryInfo(memoryInfo)");
  // The failure is checked before anything is written, so when this throws the caller's MemoryInfo
  // keeps the values it had.
  if (auto failure = phone.memoryInfoFailure()) throw BridgeError(*failure);
  info.availMem = phone.availableMemory();
  info.totalMem = phone.totalMemory();
}

std::string Activity::getPackageName() const {
  engine::Log::Info(kTag, "Activity.getPackageName()");
  if (!valid_) throw BridgeError("getPackageName: no activity");
  return engine::Application::identifier();
}

// The package name only goes into the log line: the phone holds one set of install details, and
// the same answer comes back for whatever name is asked.
std::optional<std::string> PackageManager::getInstallerPackageName(const std::string& packageName) const {
  Phone& phone = Phone::Current();
  engine::Log::Info(kTag, "PackageManager.getInstallerPackageName(\"" + packageName + "\")");
  if (auto failure = phone.installSourceFailure()) throw BridgeError(*failure);
  return phone.installSourceDetails().installing;
}

InstallSourceInfo PackageManager::getInstallSourceInfo(const std::string& packageName) const {
  Phone& phone = Phone::Current();
  engine::Log::Info(kTag, "PackageManager.getInstallSourceInfo(\"" + packageName + "\")");
  // The level check comes before the configured failure, so at level 29 the caller sees
  // NoSuchMethodError even when the phone is also set to fail the query.
  if (phone.apiLevel() < 30) throw BridgeError("NoSuchMethodError: getInstallSourceInfo");
  if (auto failure = phone.installSourceFailure()) throw BridgeError(*failure);
  const InstallSourceDetails details = phone.installSourceDetails();
  InstallSourceInfo info;
  info.initiating_ = details.initiating;
  info.installing_ = details.installing;
  info.originating_ = details.originating;
  info.packageSource_ = details.packageSource;
  // The level is copied into the result because getPackageSource has its own, higher limit. At
  // level 31 this lookup succeeds but getPackageSource throws; from 33 on both work.
  info.apiLevel_ = phone.apiLevel();
  return info;
}

int InstallSourceInfo::getPackageSource() const {
  engine::Log::Info(kTag, "InstallSourceInfo.getPackageSource()");
  if (apiLevel_ < 33) throw BridgeError("NoSuchMethodError: getPackageSource");
  return packageSource_;
}

// The phone's mode decides where a lookup goes wrong. LookupFails throws here, Empty succeeds with
// an empty id, and ReadFails passes here and throws only in AdInfo::getId. The lookup is counted
// first, so failed ones count too.
AdInfo AdvertisingIdClient::getAdvertisingIdInfo(const Activity& context) {
  Phone& phone = Phone::Current();
  phone.CountLookup();
  engine::Log::Info(kTag, std::string(kClassName) + ".getAdvertisingIdInfo(activity)");
  if (!context.valid()) throw BridgeError("getAdvertisingIdInfo: no activity");
  if (phone.advertisingIdMode() == AdvertisingIdMode::LookupFails) {
    engine::Log::Info(kTag, "getAdvertisingIdInfo failed: " + phone.failureMessage());
    throw BridgeError(phone.failureMessage());
  }
  AdInfo info;
  info.id_ = phone.advertisingIdMode() == AdvertisingIdMode::Empty ? std::string() : phone.advertisingId();
  return info;
}

std::string AdInfo::getId() const {
  Phone& phone = Phone::Current();
  // The mode is read now, not at lookup time, so an AdInfo fetched earlier starts to throw once
  // the phone is switched to ReadFails.
  if (phone.advertisingIdMode() == AdvertisingIdMode::ReadFails) {
    engine::Log::Info(kTag, "AdInfo.getId failed: " + phone.failureMessage());
    throw BridgeError(phone.failureMessage());
  }
  engine::Log::Info(kTag, "AdInfo.getId -> \"" + id_ + "\"");
  return id_;
}

// Unlike the PackageManager lookups, this does not consult installSourceFailure, so a failure set
// there does not show here.
std::string Device::installSource() {
  std::string source = Phone::Current().installSource();
  engine::Log::Info(kTag, "PackageManager.getInstallerPackageName -> " + source);
  return source;
}

int Device::apiLevel() { return Phone::Current().apiLevel(); }

std::int64_t Device::availableMemory() { return Phone::Current().availableMemory(); }

std::int64_t Device::totalMemory() { return Phone::Current().totalMemory(); }

}  // namespace os
