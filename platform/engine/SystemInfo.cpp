/*
 * Getters and setters share one Values record looked up through EngineLocal at each call, so a set
 * value shows in the next read for the same engine, and the defaults hold until then.
 */
#include "platform/engine/SystemInfo.h"

#include <utility>

#include "platform/engine/EngineLocal.h"

namespace engine {

namespace {
struct Values {
  std::string deviceModel = "SN-100";
  std::string operatingSystem = "Android API 33";
};
}  // namespace

std::string SystemInfo::deviceModel() { return EngineLocal<Values>::Get().deviceModel; }
std::string SystemInfo::operatingSystem() { return EngineLocal<Values>::Get().operatingSystem; }
void SystemInfo::SetDeviceModel(std::string model) { EngineLocal<Values>::Get().deviceModel = std::move(model); }
void SystemInfo::SetOperatingSystem(std::string description) {
  EngineLocal<Values>::Get().operatingSystem = std::move(description);
}

}  // namespace engine
