#pragma once
// RamBasedResolutionScaler: draws the scalable render buffers smaller on phones with little memory
// free, once per run, by the first scaler that comes.
//
// The phone's available memory picks the factor (androidFree* thresholds); when it can't be read,
// the device's total memory does (fallbackTotal* thresholds). The factor is logged, kept within
// 0.8 and 1, and applied in width and height. It applies when the component is created, or when it
// starts with applyOnCreate off. The once-per-run mark is kept per engine.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class RamBasedResolutionScaler : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<RamBasedResolutionScaler>& fields);

  // Scales the buffers unless a scaler already did in this run.
  void ApplyOnce();
  // The memory available to apps in MB (rounded down), or -1 with a warning when the query fails.
  int GetAndroidFreeRamMB();
  // sHigh at or above highMB, sLow below midMB, else sMid.
  static float DecideByTotalRam(int totalMB, int highMB, int midMB, float sHigh, float sMid, float sLow);

  bool applyOnCreate = true;
  int androidFreeHighMB = 3000;
  int androidFreeMidMB = 2000;
  float scaleHigh_Android = 1.0f;
  float scaleMid_Android = 0.9f;
  float scaleLow_Android = 0.8f;
  int fallbackTotalHighMB = 6000;
  int fallbackTotalMidMB = 4000;
  float scaleHigh_Fallback = 1.0f;
  float scaleMid_Fallback = 0.9f;
  float scaleLow_Fallback = 0.8f;
  // The other phone platform's; not read on this one.
  int iosTotalHighMB = 6144;
  int iosTotalMidMB = 4096;
  float scaleHigh_iOS = 1.0f;
  float scaleMid_iOS = 0.9f;
  float scaleLow_iOS = 0.8f;

 protected:
  void OnCreate() override;
  void OnStart() override;
};
