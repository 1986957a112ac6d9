#pragma once
// A rigid body: puts its object under the simulation. The solid shapes on the object and below it
// (those without a nearer body) make its volume; each fixed step moves the object to where the
// simulation took it.
//
//   auto* body = crate.AddComponent<physics::PhysicsBody>();
//   body->setMass(20);
//   body->AddForce({0, 0, 500}, physics::PushMode::Impulse);
//   body->AddBlastPush(800, barrel.position(), 6, 100);      // flies away from the barrel
//
// A kinematic body is not moved by the simulation: it follows its transform and pushes others.
// A body without a solid shape has a small sphere so it still falls. Moving the transform of a
// non-kinematic body moves the body there (its velocity stays).
//
// Drag slows the body each step by v / (1 + drag × step); angular drag does the same to the
// angular velocity.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"

namespace engine::physics {

// How AddForce and AddTorque take their vector: a force (newtons, over the next step), an
// acceleration (the same without the mass), an impulse (mass × velocity, now) or a velocity change.
enum class PushMode { Force, Acceleration, Impulse, VelocityChange };

namespace detail {
struct BodyState;
}

class PhysicsBody final : public Component {
 public:
  PhysicsBody();
  ~PhysicsBody() override;

  float mass() const { return mass_; }
  void setMass(float mass);  // at least 1e-7
  float drag() const { return drag_; }
  void setDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  bool usesGravity() const { return usesGravity_; }
  void setUsesGravity(bool uses);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  // Rotation about each world axis that the simulation may not change.
  bool rotationFrozen(int axis) const { return axis >= 0 && axis < 3 && frozen_[axis]; }
  void setRotationFrozen(int axis, bool frozen);
  void setRotationFrozen(bool x, bool y, bool z);

  Vector3 velocity() const;
  void setVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;  // radians per second about each world axis
  void setAngularVelocity(Vector3 velocity);
  // The world centre of mass: the object's position.
  Vector3 position() const;

  void AddForce(Vector3 force, PushMode mode = PushMode::Force);
  void AddTorque(Vector3 torque, PushMode mode = PushMode::Force);
  // A push away from `centre` of up to `power` (taken as AddForce takes its vector in `mode`),
  // falling off linearly with the distance from the centre to the body's position: full at the
  // centre, none at `radius` and beyond (a radius of 0 or less: full at any distance). The push
  // points from a point `upwardLift` below the centre to the body, so a lift throws things upward.
  // A body at the centre is pushed straight up.
  void AddBlastPush(float power, Vector3 centre, float radius, float upwardLift = 0, PushMode mode = PushMode::Force);

  static void DeclareFields(FieldList<PhysicsBody>& fields);

  // Internal: the world's record of this body.
  detail::BodyState& state() { return *state_; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool usesGravity_ = true;
  bool kinematic_ = false;
  bool frozen_[3] = {false, false, false};
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine::physics
