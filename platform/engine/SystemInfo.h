#pragma once
// What the device says about itself: its model and the operating system's description, as the
// game reads them for reports to vendors. The phone stand-in keeps them current (the description
// follows its API level); tests may set them. Per engine; main thread.
//
//   std::string model = engine::SystemInfo::deviceModel();        // "SN-100"
//   std::string system = engine::SystemInfo::operatingSystem();   // "Android API 33"

#include <string>

namespace engine {

class SystemInfo {
 public:
  static std::string deviceModel();
  static std::string operatingSystem();
  static void SetDeviceModel(std::string model);
  static void SetOperatingSystem(std::string description);
};

}  // namespace engine
