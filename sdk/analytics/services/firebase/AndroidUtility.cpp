/*
 * Looks up through Android's package manager which packages took part in installing the running
 * app. The entry point reads the activity, the package name and the API level, then picks one of
 * three lookups, since newer systems can answer more. Fields that the chosen lookup does not fill
 * keep their defaults, and nothing is caught here, so a failing framework call reaches the caller.
 */
#include "sdk/analytics/services/firebase/AndroidUtility.h"

#include "platform/os/Bridge.h"

namespace QuillmoorGames::OndrelModule::Services::Firebase {

namespace {

InstallSourceInfo NamesOf(const os::InstallSourceInfo& source) {
  InstallSourceInfo info;
  info.InitiatingPackageName = source.getInitiatingPackageName();
  info.InstallingPackageName = source.getInstallingPackageName();
  info.OriginatingPackageName = source.getOriginatingPackageName();
  return info;
}

}  // namespace

std::string ToString(PackageSource source) {
  switch (source) {
    case PackageSource::PackageSourceUnspecified: return "PackageSourceUnspecified";
    case PackageSource::PackageSourceOther: return "PackageSourceOther";
    case PackageSource::PackageSourceStore: return "PackageSourceStore";
    case PackageSource::PackageSourceLocalFile: return "PackageSourceLocalFile";
    case PackageSource::PackageSourceDownloadedFile: return "PackageSourceDownloadedFile";
  }
  // Reached for codes without an enumerator: a value of 7 gives "7".
  return std::to_string(static_cast<int>(source));
}

InstallSourceInfo AndroidUtility::GetInstallSourceInformation() {
  const os::Activity activity = os::Activity::current();
  const os::PackageManager manager = activity.getPackageManager();
  const std::string packageName = activity.getPackageName();
  const int api = GetApiLevel();
  // The newer calls must stay behind these gates because older systems lack them: level 29 asks
  // for the installer alone, 30 to 32 read the three names, and 33 upwards adds the package
  // source.
  if (api < 30) return GetInstallerPackageName(packageName, manager);
  if (api < 33) return GetInstallSourceInfo30(packageName, manager);
  return GetInstallSourceInfo33(packageName, manager);
}

int AndroidUtility::GetApiLevel() { return os::Device::apiLevel(); }

InstallSourceInfo AndroidUtility::GetInstallerPackageName(const std::string& packageName,
                                                          const os::PackageManager& manager) {
  InstallSourceInfo info;
  info.InstallingPackageName = manager.getInstallerPackageName(packageName);
  return info;
}

InstallSourceInfo AndroidUtility::GetInstallSourceInfo30(const std::string& packageName,
                                                         const os::PackageManager& manager) {
  return NamesOf(manager.getInstallSourceInfo(packageName));
}

InstallSourceInfo AndroidUtility::GetInstallSourceInfo33(const std::string& packageName,
                                                         const os::PackageManager& manager) {
  const os::InstallSourceInfo source = manager.getInstallSourceInfo(packageName);
  InstallSourceInfo info = NamesOf(source);
  // The enum has a fixed underlying int, so an unlisted code survives this cast and ToString can
  // still print it.
  info.PackageSource = static_cast<PackageSource>(source.getPackageSource());
  return info;
}

}  // namespace QuillmoorGames::OndrelModule::Services::Firebase
