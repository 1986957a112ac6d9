/*
 * Turns a memory reading into one scale factor and resizes the render buffers with it. OnCreate
 * and OnStart both lead to ApplyOnce, with applyOnCreate deciding which of them calls it.
 * ApplyOnce asks for free memory first and turns to DecideByTotalRam with the device total when
 * that gives nothing usable. Both branches log their reading, then share the clamp and the resize.
 */
#include "game/foundation/services/RamBasedResolutionScaler.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/os/Bridge.h"
#include "platform/render/Display.h"

namespace {
// A type of its own gives the mark its own EngineLocal slot, which starts out false.
struct AppliedOnce {
  bool value = false;
};

constexpr std::int64_t kBytesPerMB = 1048576;

// The factor is printed with two decimals, so 0.9 reads "0.90".
std::string Line(const char* what, int megabytes, float factor) {
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.2f", factor);
  return std::string("[RamBasedResolutionScaler] ANDROID ") + what + " ≈ " + std::to_string(megabytes) +
         " MB -> scale " + scale;
}
}  // namespace

void RamBasedResolutionScaler::DeclareFields(engine::FieldList<RamBasedResolutionScaler>& fields) {
  fields.Add("applyOnCreate", &RamBasedResolutionScaler::applyOnCreate)
      .Add("androidFreeHighMB", &RamBasedResolutionScaler::androidFreeHighMB)
      .Add("androidFreeMidMB", &RamBasedResolutionScaler::androidFreeMidMB)
      .Add("scaleHigh_Android", &RamBasedResolutionScaler::scaleHigh_Android)
      .Add("scaleMid_Android", &RamBasedResolutionScaler::scaleMid_Android)
      .Add("scaleLow_Android", &RamBasedResolutionScaler::scaleLow_Android)
      .Add("fallbackTotalHighMB", &RamBasedResolutionScaler::fallbackTotalHighMB)
      .Add("fallbackTotalMidMB", &RamBasedResolutionScaler::fallbackTotalMidMB)
      .Add("scaleHigh_Fallback", &RamBasedResolutionScaler::scaleHigh_Fallback)
      .Add("scaleMid_Fallback", &RamBasedResolutionScaler::scaleMid_Fallback)
      .Add("scaleLow_Fallback", &RamBasedResolutionScaler::scaleLow_Fallback)
      .Add("iosTotalHighMB", &RamBasedResolutionScaler::iosTotalHighMB)
      .Add("iosTotalMidMB", &RamBasedResolutionScaler::iosTotalMidMB)
      .Add("scaleHigh_iOS", &RamBasedResolutionScaler::scaleHigh_iOS)
      .Add("scaleMid_iOS", &RamBasedResolutionScaler::scaleMid_iOS)
      .Add("scaleLow_iOS", &RamBasedResolutionScaler::scaleLow_iOS);
}

void RamBasedResolutionScaler::OnCreate() {
  if (applyOnCreate) ApplyOnce();
}

void RamBasedResolutionScaler::OnStart() {
  if (!applyOnCreate) ApplyOnce();
}

void RamBasedResolutionScaler::ApplyOnce() {
  bool& applied = engine::EngineLocal<AppliedOnce>::Get().value;
  if (applied) return;
  // The mark is set before the work, so a failure further down doesn't let a later scaler try
  // again.
  applied = true;

  float factor = 0;
  const int freeMB = GetAndroidFreeRamMB();
  // A reading of 0, which anything under one MB rounds down to, takes the fallback just like the
  // -1 of a failed query.
  if (freeMB > 0) {
    // Thresholds are tested from the top and include their own value: by default 3000 gives 1.0,
    // 2500 gives 0.9 and 1999 gives 0.8.
    factor = freeMB >= androidFreeHighMB  ? scaleHigh_Android
             : freeMB >= androidFreeMidMB ? scaleMid_Android
                                          : scaleLow_Android;
    engine::Log::Info({}, Line("availMem", freeMB, factor));
  } else {
    // The division is done before the narrowing to int, since a byte count of several GB wouldn't
    // fit in one.
    const int totalMB = static_cast<int>(os::Device::totalMemory() / kBytesPerMB);
    factor = DecideByTotalRam(totalMB, fallbackTotalHighMB, fallbackTotalMidMB, scaleHigh_Fallback,
                              scaleMid_Fallback, scaleLow_Fallback);
    engine::Log::Info({}, Line("fallback total", totalMB, factor));
  }
  // The clamp follows the logging, so the log shows the configured factor: a scale field of 0.5 is
  // logged as 0.50 but applied as 0.8.
  factor = std::clamp(factor, 0.8f, 1.0f);
  engine::render::Display::ResizeScalableBuffers(factor, factor);
}

// A failed query ends here as a warning and -1, so a std::exception from the platform calls
// doesn't reach ApplyOnce.
int RamBasedResolutionScaler::GetAndroidFreeRamMB() {
  try {
    const os::ActivityManager manager =
        os::Activity::current().getApplicationContext().getSystemService(os::Context::kActivityService);
    os::MemoryInfo memory;
    manager.getMemoryInfo(memory);
    return static_cast<int>(memory.availMem / kBytesPerMB);
  } catch (const std::exception& error) {
    engine::Log::Warning({}, std::string("[RamBasedResolutionScaler] Android free RAM okunamadı: ") + error.what());
    return -1;
  }
}

// With the default fallback thresholds, 6000 gives sHigh, 4000 gives sMid and 3999 gives sLow.
float RamBasedResolutionScaler::DecideByTotalRam(int totalMB, int highMB, int midMB, float sHigh, float sMid,
                                                 float sLow) {
  if (totalMB >= highMB) return sHigh;
  if (totalMB < midMB) return sLow;
  return sMid;
}
