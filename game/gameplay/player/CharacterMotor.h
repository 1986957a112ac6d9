#pragma once
// CharacterMotor: walks, jumps, falls and slides the capsule mover of its object, and rides
// moving platforms. It sits on the scope rig, where nothing gives it input, so in play it keeps
// the rig on the ground, lets it fall and carries it with what it stands on; the aiming code reads
// boostMults and the mover's velocity.
//
//   auto* motor = rig.AddComponent<CharacterMotor>();      // next to a physics::CapsuleMover
//   motor->inputMoveDirection = {0, 0, 1};                 // world space
//   motor->inputJump = true;
//   if (motor->IsGrounded()) ...
//
// One update runs per fixed step (usePhysicsStep) or per frame; before it, each fixed step, the
// platform it stands on gives its velocity. A step whose time is 0 or less runs nothing at all.
// The messages "OnJump", "OnFall", "OnLand" and "OnExternalVelocity" go to the components of the
// motor's object and need no receiver.

#include <limits>
#include <string_view>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Curve.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"
#include "platform/physics/CapsuleMover.h"

enum class MovementTransferOnJump { None = 0, InitTransfer = 1, PermaTransfer = 2, PermaLocked = 3 };

template <>
struct engine::EnumNames<MovementTransferOnJump> {
  static constexpr std::pair<MovementTransferOnJump, std::string_view> values[] = {
      {MovementTransferOnJump::None, "None"},
      {MovementTransferOnJump::InitTransfer, "InitTransfer"},
      {MovementTransferOnJump::PermaTransfer, "PermaTransfer"},
      {MovementTransferOnJump::PermaLocked, "PermaLocked"},
  };
};

// The local-to-world placement of a platform: position, rotation and scale.
struct PlatformMatrix {
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Vector3 scale = engine::Vector3::one();
  static PlatformMatrix Of(engine::Transform transform);
  engine::Vector3 MultiplyPoint(engine::Vector3 local) const {
    return position + rotation * engine::Vector3::Scale(scale, local);
  }
};

struct CharacterMotorMovement {
  unsigned collisionFlags = engine::physics::kTouchedNothing;  // of the last move
  engine::Vector3 velocity;
  engine::Vector3 frameVelocity;  // the platform's share
  engine::Vector3 hitPoint;
  engine::Vector3 lastHitPoint{std::numeric_limits<float>::infinity(), 0, 0};
  static void DeclareFields(engine::FieldList<CharacterMotorMovement>& fields);
};

struct CharacterMotorJumping {
  bool enabled = true;
  float baseHeight = 1.6f;
  float extraHeight = 1.6f;
  float perpAmount = 2.0f;
  float steepPerpAmount = 1.5f;
  bool jumping = false;
  bool holdingJumpButton = false;
  float lastStartTime = 0;
  float lastButtonDownTime = -100;
  engine::Vector3 jumpDir = engine::Vector3::up();
  static void DeclareFields(engine::FieldList<CharacterMotorJumping>& fields);
};

struct CharacterMotorMovingPlatform {
  bool enabled = true;
  MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;
  engine::Transform hitPlatform;
  engine::Transform activePlatform;
  engine::Vector3 activeLocalPoint;
  engine::Vector3 activeGlobalPoint;
  engine::Quaternion activeLocalRotation;
  engine::Quaternion activeGlobalRotation;
  PlatformMatrix lastMatrix;
  engine::Vector3 platformVelocity;
  bool newPlatform = false;
  static void DeclareFields(engine::FieldList<CharacterMotorMovingPlatform>& fields);
};

struct CharacterMotorSliding {
  bool enabled = true;
  float slidingSpeed = 15;
  float sidewaysControl = 1.0f;
  float speedControl = 0.4f;
  static void DeclareFields(engine::FieldList<CharacterMotorSliding>& fields);
};

class CharacterMotor : public engine::Component, public engine::physics::MoverHitReceiver {
 public:
  bool canControl = true;
  float boostMults = 1;
  float maxForwardSpeed = 5;
  float maxSidewaysSpeed = 5;
  float maxBackwardsSpeed = 5;
  bool usePhysicsStep = true;
  engine::Curve slopeSpeedMultiplier = engine::Curve::Linear({{-90, 1}, {0, 1}, {90, 0}});
  float maxGroundAcceleration = 30;
  float maxAirAcceleration = 20;
  float gravity = 10;
  float maxFallSpeed = 20;
  engine::Vector3 inputMoveDirection;  // world space
  bool inputJump = false;
  CharacterMotorMovement movement;
  CharacterMotorJumping jumping;
  CharacterMotorMovingPlatform movingPlatform;
  CharacterMotorSliding sliding;
  bool grounded = true;
  engine::Vector3 groundNormal;
  engine::Vector3 lastGroundNormal;

  // The largest speed for a direction in the object's local space: an ellipse of the forward
  // (or backwards) and sideways limits, scaled by boostMults; 0 for a zero vector.
  float MaxSpeedInDirection(engine::Vector3 desiredMovementDirection) const;

  bool IsJumping() const { return jumping.jumping; }
  bool IsSliding() const { return grounded && sliding.enabled && TooSteep(); }
  bool IsTouchingCeiling() const { return (movement.collisionFlags & engine::physics::kTouchedAbove) != 0; }
  bool IsGrounded() const { return grounded; }
  engine::Vector3 GetDirection() const { return inputMoveDirection; }
  void SetControllable(bool controllable) { canControl = controllable; }
  // Leaves the ground with this velocity and no platform share; sends "OnExternalVelocity".
  void SetVelocity(engine::Vector3 velocity);

  // The capsule mover it moves, taken from its object when created.
  engine::physics::CapsuleMover* controller() const { return controller_.get(); }

  void OnMoverHit(const engine::physics::MoverHit& hit) override;

  static void DeclareFields(engine::FieldList<CharacterMotor>& fields);

 protected:
  void OnCreate() override;
  void OnFixedStep() override;
  void OnUpdate() override;

 private:
  void UpdateFunction(float deltaTime);
  engine::Vector3 ApplyInputVelocityChange(engine::Vector3 velocity, float deltaTime);
  engine::Vector3 ApplyGravityAndJumping(engine::Vector3 velocity, float deltaTime);
  engine::Vector3 GetDesiredHorizontalVelocity() const;
  bool MoveWithPlatform() const;
  bool TooSteep() const;
  bool IsGroundedTest() const { return groundNormal.y > 0.01f; }
  float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
  engine::Routine SubtractNewPlatformVelocity();
  void Send(const char* message);

  engine::Ref<engine::physics::CapsuleMover> controller_;
};
