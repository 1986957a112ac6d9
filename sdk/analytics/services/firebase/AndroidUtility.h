#pragma once
// AndroidUtility: what the phone's operating system says about where the app was installed from,
// asked through the bridge into its application framework. Below API level 30 only the installer
// is known; from 30 the install-source record gives the three package names; from 33 also the
// package source.
//
//   InstallSourceInfo info = AndroidUtility::GetInstallSourceInformation();   // throws os::BridgeError

#include <optional>
#include <string>
#include <string_view>

namespace os {
class PackageManager;
}

namespace QuillmoorGames::OndrelModule::Services::Firebase {

// The operating system's package-source codes.
enum class PackageSource : int {
  PackageSourceUnspecified = 0,
  PackageSourceOther = 1,
  PackageSourceStore = 2,
  PackageSourceLocalFile = 3,
  PackageSourceDownloadedFile = 4,
};
// The enumerator's name ("PackageSourceStore"); a code outside them gives its decimal digits.
std::string ToString(PackageSource source);

struct InstallSourceInfo {
  std::optional<std::string> InitiatingPackageName;
  std::optional<std::string> InstallingPackageName;
  std::optional<std::string> OriginatingPackageName;
  Firebase::PackageSource PackageSource = Firebase::PackageSource::PackageSourceUnspecified;
};

class AndroidUtility {
 public:
  // The lookup for the phone's API level; a failing framework call goes back as os::BridgeError.
  static InstallSourceInfo GetInstallSourceInformation();
  static int GetApiLevel();
  static InstallSourceInfo GetInstallerPackageName(const std::string& packageName, const os::PackageManager& manager);
  static InstallSourceInfo GetInstallSourceInfo30(const std::string& packageName, const os::PackageManager& manager);
  static InstallSourceInfo GetInstallSourceInfo33(const std::string& packageName, const os::PackageManager& manager);
};

}  // namespace QuillmoorGames::OndrelModule::Services::Firebase
