#pragma once
// RagdollForce: when it starts, every body of its object and below on an active object moves off
// at `startingVelocity`.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/PhysicsBody.h"

class RagdollForce : public engine::Component {
 public:
  engine::Vector3 startingVelocity;
  static void DeclareFields(engine::FieldList<RagdollForce>& fields) {
    fields.Add("startingVelocity", &RagdollForce::startingVelocity);
  }

 protected:
  void OnStart() override {
    for (auto* body : sceneObject().FindComponentsInChildren<engine::physics::PhysicsBody>()) body->setVelocity(startingVelocity);
  }
};
