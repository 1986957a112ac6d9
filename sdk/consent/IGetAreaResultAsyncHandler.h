#pragma once
// IGetAreaResultAsyncHandler: a regulation lookup, which asks a web service once per run whether
// the device is in a regulated area. The consent settings hold one (DataRegulationLookupService),
// written inline in the settings file by its registered type:
//
//   "DataRegulationLookupService": { "type": "CorvaneRegulationLookupService" }
//
// The consent module starts it at subsystem registration and races it against 7000 ms when the
// start-up chain reaches consent.

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/async/Task.h"
#include "sdk/consent/ConsentTypes.h"

namespace QuillmoorGames::DataUsageConsent {

class IGetAreaResultAsyncHandler : public engine::SettingsAsset {
 public:
  // The area. The task always completes with a value and never faults: a lookup that fails
  // answers Safe. A lookup answers once per object; later calls give the same area at once.
  virtual engine::Task<Area> GetResultAsync() = 0;

  static void DeclareFields(engine::FieldList<IGetAreaResultAsyncHandler>&) {}
};

}  // namespace QuillmoorGames::DataUsageConsent
