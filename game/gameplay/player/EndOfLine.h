#pragma once
// Controller::EndOfLine: the trigger past the last cover of the player's path. The player rig
// reaching it loses the level (the current level's Completed with false). Nothing else that
// enters it counts: an ally, a vehicle, a body or a bullet passing by ends nothing.
//
// It needs a trigger shape on its object. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/ContactEvents.h"

namespace Controller {

class EndOfLine : public engine::Component, public engine::physics::ContactReceiver {
 public:
  static void DeclareFields(engine::FieldList<EndOfLine>&) {}

 protected:
  void OnEnteredTrigger(const engine::physics::TriggerContact& contact) override;
};

}  // namespace Controller
