// Rigid bodies: their settings, pushes and velocities, kept in the Bullet body.

#include "platform/physics/PhysicsBody.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::physics {
namespace {

// The world the body is in, while there is an engine.
detail::WorldState* Joined(const detail::BodyState& body) {
  // A body that has already left gives null too, so the destructor, OnDisabled and OnDestroyed can
  // each ask, and only the first that finds the body in a world removes it.
  return Engine::Current() && body.inWorld ? body.world : nullptr;
}

}  // namespace

// The record exists from the start, so velocities can be stored before the body joins a world.
PhysicsBody::PhysicsBody() : state_(std::make_unique<detail::BodyState>()) { state_->owner = this; }

PhysicsBody::~PhysicsBody() {
  // The world's list holds a plain pointer to the record, so the body must leave before state_ is
  // freed.
  if (detail::WorldState* world = Joined(*state_)) world->RemoveBody(*state_);
}

void PhysicsBody::setMass(float mass) {
  // Bullet takes a mass of 0 as immovable; setMass(0) stores 1e-7 instead.
  mass_ = std::max(mass, 1e-7f);
  // Inertia depends on the mass, so the body is only marked here and rebuilt at the next sync or
  // push.
  if (state_->inWorld) state_->world->BodyChanged(*state_);
}

void PhysicsBody::setUsesGravity(bool uses) {
  usesGravity_ = uses;
  if (state_->rigid) {
    // Outside a world the engine's own world lends its gravity; RebuildBody sets it again from the
    // world joined.
    const Vector3 gravity = state_->inWorld ? state_->world->world.gravity() : PhysicsWorld::Get().gravity();
    state_->rigid->setGravity(uses && !kinematic_ ? detail::ToBullet(gravity) : btVector3(0, 0, 0));
  }
}

void PhysicsBody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (state_->inWorld) state_->world->BodyChanged(*state_);
}

void PhysicsBody::setRotationFrozen(int axis, bool frozen) {
  if (axis < 0 || axis > 2) return;
  frozen_[axis] = frozen;
  if (state_->rigid) {
    // Bullet takes the three axes together: freezing only axis 1 gives (1, 0, 1). No rebuild is
    // needed.
    state_->rigid->setAngularFactor(btVector3(frozen_[0] ? 0 : 1, frozen_[1] ? 0 : 1, frozen_[2] ? 0 : 1));
  }
}

void PhysicsBody::setRotationFrozen(bool x, bool y, bool z) {
  setRotationFrozen(0, x);
  setRotationFrozen(1, y);
  setRotationFrozen(2, z);
}

Vector3 PhysicsBody::velocity() const {
  // In a world Bullet's value is the current one; outside, the record holds what was last set or
  // what TakeOut saved.
  return state_->rigid && state_->inWorld ? detail::FromBullet(state_->rigid->getLinearVelocity()) : state_->velocity;
}

void PhysicsBody::setVelocity(Vector3 velocity) {
  state_->velocity = velocity;
  if (state_->rigid && !kinematic_) state_->rigid->setLinearVelocity(detail::ToBullet(velocity));
}

Vector3 PhysicsBody::angularVelocity() const {
  return state_->rigid && state_->inWorld ? detail::FromBullet(state_->rigid->getAngularVelocity())
                                          : state_->angularVelocity;
}

void PhysicsBody::setAngularVelocity(Vector3 velocity) {
  state_->angularVelocity = velocity;
  if (state_->rigid && !kinematic_) state_->rigid->setAngularVelocity(detail::ToBullet(velocity));
}

Vector3 PhysicsBody::position() const { return transform().position(); }

void PhysicsBody::AddForce(Vector3 force, PushMode mode) {
  if (kinematic_ || !state_->inWorld) return;
  detail::WorldState& world = *state_->world;
  // A body just enabled or changed may have no Bullet body yet, or one with the old mass. Building
  // it first makes the dereference below valid.
  world.EnsureBuilt(*state_);
  btRigidBody& rigid = *state_->rigid;
  btVector3 value = detail::ToBullet(force);
  // With a mass of 20 and a vector of (0, 0, 500), Impulse adds 25 to the z velocity and
  // VelocityChange adds 500. Acceleration multiplies by the mass to cancel Bullet's division by
  // it.
  switch (mode) {
    case PushMode::Force: rigid.applyCentralForce(value); break;
    case PushMode::Acceleration: rigid.applyCentralForce(value * mass_); break;
    case PushMode::Impulse: rigid.applyCentralImpulse(value); break;
    case PushMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + value); break;
  }
}

void PhysicsBody::AddTorque(Vector3 torque, PushMode mode) {
  if (kinematic_ || !state_->inWorld) return;
  detail::WorldState& world = *state_->world;
  world.EnsureBuilt(*state_);
  btRigidBody& rigid = *state_->rigid;
  btVector3 value = detail::ToBullet(torque);
  // Acceleration and velocity change ignore the inertia, as force and impulse ignore the mass for
  // their linear twins.
  btVector3 factor = rigid.getAngularFactor();
  switch (mode) {
    case PushMode::Force: rigid.applyTorque(value); break;
    // Torque is inertia times angular acceleration, and Bullet keeps the inverse inertia, hence
    // the inversion.
    case PushMode::Acceleration: rigid.applyTorque(rigid.getInvInertiaTensorWorld().inverse() * value); break;
    case PushMode::Impulse: rigid.applyTorqueImpulse(value); break;
    // Setting the velocity directly bypasses the angular factor, so it is applied here to keep
    // frozen axes still.
    case PushMode::VelocityChange: rigid.setAngularVelocity(rigid.getAngularVelocity() + value * factor); break;
  }
}

void PhysicsBody::AddBlastPush(float power, Vector3 centre, float radius, float upwardLift, PushMode mode) {
  Vector3 at = position();
  float distance = Vector3::Distance(at, centre);
  float share = 1.0f;
  if (radius > 0) {
    if (distance >= radius) return;
    // With a power of 800 and a radius of 6, a body 3 away gets a share of 0.5, a push of 400.
    share = 1.0f - distance / radius;
  }
  // The lift bends only the direction; the falloff above still uses the distance to the real
  // centre.
  Vector3 direction = (at - (centre - Vector3::up() * upwardLift)).normalized();
  if (direction == Vector3::zero()) direction = Vector3::up();
  AddForce(direction * (power * share), mode);
}

// The world is chosen at each enabling: that of the object's scene if it has one, else the
// engine's.
void PhysicsBody::OnEnabled() { PhysicsWorld::Of(sceneObject()).state().AddBody(*state_); }

void PhysicsBody::OnDisabled() {
  if (detail::WorldState* world = Joined(*state_)) world->RemoveBody(*state_);
}

void PhysicsBody::OnDestroyed() {
  if (detail::WorldState* world = Joined(*state_)) world->RemoveBody(*state_);
}

void PhysicsBody::DeclareFields(FieldList<PhysicsBody>& fields) {
  // Fields go through the setters, so loaded values get the same limits and rebuild marks as
  // values set in code.
  fields.Add("mass", &PhysicsBody::mass, &PhysicsBody::setMass);
  fields.Add("drag", &PhysicsBody::drag, &PhysicsBody::setDrag);
  fields.Add("angularDrag", &PhysicsBody::angularDrag, &PhysicsBody::setAngularDrag);
  fields.Add("usesGravity", &PhysicsBody::usesGravity, &PhysicsBody::setUsesGravity);
  fields.Add("isKinematic", &PhysicsBody::isKinematic, &PhysicsBody::setKinematic);
  fields.Add("freezeRotationX", [](const PhysicsBody& body) { return body.rotationFrozen(0); },
             [](PhysicsBody& body, bool frozen) { body.setRotationFrozen(0, frozen); });
  fields.Add("freezeRotationY", [](const PhysicsBody& body) { return body.rotationFrozen(1); },
             [](PhysicsBody& body, bool frozen) { body.setRotationFrozen(1, frozen); });
  fields.Add("freezeRotationZ", [](const PhysicsBody& body) { return body.rotationFrozen(2); },
             [](PhysicsBody& body, bool frozen) { body.setRotationFrozen(2, frozen); });
}


}  // namespace engine::physics
