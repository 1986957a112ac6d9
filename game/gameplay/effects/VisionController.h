#pragma once
// VisionController: the scene's registry of the thermal and night-vision screen effects. The level
// view models switch them per vision mode; the level's end switches every one in listVision off.

#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class VisionController : public Utilities::SingletonBehaviour<VisionController> {
 public:
  std::vector<engine::Ref<engine::Component>> TrijiconThermal;
  std::vector<engine::Ref<engine::Component>> VulcanMgNight;
  // Every thermal effect, then every night effect, in their lists' order, from the start on.
  std::vector<engine::Ref<engine::Component>> listVision;

  static void DeclareFields(engine::FieldList<VisionController>& fields);

 protected:
  void OnStart() override;
};
