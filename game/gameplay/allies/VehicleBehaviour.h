#pragma once
// Behaviours::VehicleBehaviour: a vehicle of a level on a spline mover (on the same object, taken
// when created). The level's editor events start it (speed 2) and stop it (speed 0):
//
//   {"target": "@Truck", "message": "StartStop", "argument": "Bool", "boolValue": true}
// Main thread only.

#include <string_view>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/nav/SplineMover.h"

enum class VehicleType { Land = 0, Air = 1, Sea = 2 };

template <>
struct engine::EnumNames<VehicleType> {
  static constexpr std::pair<VehicleType, std::string_view> values[] = {
      {VehicleType::Land, "Land"}, {VehicleType::Air, "Air"}, {VehicleType::Sea, "Sea"}};
};

namespace Behaviours {

class VehicleBehaviour : public engine::Component {
 public:
  static constexpr float kDrivingSpeed = 2;

  static void DeclareFields(engine::FieldList<VehicleBehaviour>& fields) {
    fields.Add("vehicleType", &VehicleBehaviour::vehicleType).Add("isEnemy", &VehicleBehaviour::isEnemy);
  }
  static void DeclareMessages(engine::MessageList& messages) { messages.Add("StartStop", &VehicleBehaviour::StartStop); }

  // The spline mover's speed: 2 with `starter`, else 0. Nothing without a mover.
  void StartStop(bool starter) {
    if (engine::nav::SplineMover* mover = vehicleMove.get()) mover->setSpeed(starter ? kDrivingSpeed : 0);
  }

  VehicleType vehicleType = VehicleType::Land;
  bool isEnemy = true;
  engine::Ref<engine::nav::SplineMover> vehicleMove;

 protected:
  void OnCreate() override { vehicleMove = FindComponent<engine::nav::SplineMover>(); }
};

}  // namespace Behaviours
