/*
 * Turns a wanted direction and a jump flag into moves of a capsule, one step at a time, with
 * velocity, ground state and platform kept in fields the methods share. A step steers the old
 * velocity, adds gravity and jumping, lets the platform carry the object, then makes the move.
 * Hits reported by that move fill in the ground normal and the platform touched, and these decide
 * whether the object has fallen or landed. The stored velocity comes from the distance really
 * covered, so the next step starts from what happened and not from what was planned.
 */
#include "game/gameplay/player/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Messages.h"
#include "platform/engine/Time.h"

using engine::Quaternion;
using engine::Vector3;
using engine::physics::CapsuleMover;

namespace {

Vector3 Horizontal(Vector3 v) { return {v.x, 0, v.z}; }

// The part of `vector` that lies along `onNormal`, which need not be of unit length because its
// squared length is divided out; a normal close to zero gives zero.
Vector3 Project(Vector3 vector, Vector3 onNormal) {
  float length = onNormal.sqrMagnitude();
  if (length < 1e-12f) return Vector3::zero();
  return onNormal * (Vector3::Dot(vector, onNormal) / length);
}

// Turns `from` toward `to` by the fraction t (taken within 0..1) of the angle between them, the
// length going from one's to the other's on the way.
Vector3 Slerp(Vector3 from, Vector3 to, float t) {
  // With the default perpAmount of 2 and steepPerpAmount of 1.5, t becomes 1 here, so a jump goes
  // fully along the ground normal.
  t = engine::mathf::Clamp01(t);
  float fromLength = from.magnitude(), toLength = to.magnitude();
  // A vector of no length has no direction to turn, so the two are blended in a straight line.
  if (fromLength < 1e-6f || toLength < 1e-6f) return Vector3::Lerp(from, to, t);
  Vector3 a = from / fromLength, b = to / toLength;
  // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
  float dot = engine::mathf::Clamp(Vector3::Dot(a, b), -1, 1);
  float angle = std::acos(dot) * t;
  // What is left of b without its part along a: the direction, square to a, in which to turn.
  Vector3 across = b - a * dot;
  if (across.sqrMagnitude() < 1e-12f) {
    if (dot > 0) return a * engine::mathf::LerpUnclamped(fromLength, toLength, t);
    // Opposite: turn about any axis square to `from`.
    across = Vector3::Cross(a, std::fabs(a.x) < 0.9f ? Vector3::right() : Vector3::up());
  }
  across = across.normalized();
  Vector3 direction = a * std::cos(angle) + across * std::sin(angle);
  return direction * engine::mathf::LerpUnclamped(fromLength, toLength, t);
}

double Now() { return engine::Time::time(); }

}  // namespace

PlatformMatrix PlatformMatrix::Of(engine::Transform transform) {
  return {transform.position(), transform.rotation(), transform.lossyScale()};
}

void CharacterMotor::OnCreate() { controller_ = FindComponent<CapsuleMover>(); }

void CharacterMotor::OnFixedStep() {
  const float deltaTime = float(engine::Time::deltaTime());
  // A step without time (the paused game) would give infinite velocities: it runs nothing.
  if (!(deltaTime > 0)) return;
  // Measured ahead of UpdateFunction, so that a jump or fall in this same step hands on the
  // platform's latest velocity.
  if (movingPlatform.enabled) {
    if (movingPlatform.activePlatform) {
      PlatformMatrix now = PlatformMatrix::Of(movingPlatform.activePlatform);
      if (!movingPlatform.newPlatform) {
        // The velocity of the point stood on, not of the platform's origin, so a turning platform
        // counts too. A point carried 0.1 along x in a step of 0.02 s gives 5.
        movingPlatform.platformVelocity = (now.MultiplyPoint(movingPlatform.activeLocalPoint) -
                                           movingPlatform.lastMatrix.MultiplyPoint(movingPlatform.activeLocalPoint)) /
                                          deltaTime;
      }
      movingPlatform.lastMatrix = now;
      movingPlatform.newPlatform = false;
    } else {
      movingPlatform.platformVelocity = Vector3::zero();
    }
  }
  if (usePhysicsStep) UpdateFunction(deltaTime);
}

// The per-frame path. Platform velocity is still measured in OnFixedStep, whichever path moves the
// capsule.
void CharacterMotor::OnUpdate() {
  if (usePhysicsStep) return;
  const float deltaTime = float(engine::Time::deltaTime());
  if (!(deltaTime > 0)) return;
  UpdateFunction(deltaTime);
}

void CharacterMotor::UpdateFunction(float deltaTime) {
  CapsuleMover* mover = controller_.get();
  if (!mover) return;
  engine::Transform tr = transform();

  Vector3 velocity = movement.velocity;
  // Steering comes before gravity: in the air it zeroes the vertical speed, which
  // ApplyGravityAndJumping then takes afresh from movement.velocity.
  velocity = ApplyInputVelocityChange(velocity, deltaTime);
  velocity = ApplyGravityAndJumping(velocity, deltaTime);

  // Carried by the platform first: its move of the point we stand on, and its turn about the up.
  if (MoveWithPlatform()) {
    Vector3 newGlobalPoint = movingPlatform.activePlatform.TransformPoint(movingPlatform.activeLocalPoint);
    // activeGlobalPoint was stored at the end of an earlier update, so the difference is how far
    // the platform has taken that point since.
    Vector3 moveDistance = newGlobalPoint - movingPlatform.activeGlobalPoint;
    if (moveDistance != Vector3::zero()) mover->Move(moveDistance);
    Quaternion newGlobalRotation = movingPlatform.activePlatform.rotation() * movingPlatform.activeLocalRotation;
    Quaternion rotationDiff = newGlobalRotation * movingPlatform.activeGlobalRotation.inverse();
    // Only the turn about the up axis is passed on; a tilting platform does not tilt the object.
    float yRotation = rotationDiff.eulerAngles().y;
    if (yRotation != 0) tr.Rotate({0, yRotation, 0});
  }

  // Read after the platform's carry, so that the carry does not count as the motor's own velocity
  // further down.
  const Vector3 lastPosition = tr.position();
  Vector3 currentMovementOffset = velocity * deltaTime;
  // On the ground the move is also pressed down, so that walking down steps and slopes keeps
  // contact. At speed 5 and 0.02 s the move across is 0.1; with a step height of 0.3 the push is
  // 0.3.
  const float pushDownOffset = std::max(mover->stepHeight(), Horizontal(currentMovementOffset).magnitude());
  if (grounded) currentMovementOffset -= pushDownOffset * Vector3::up();

  // Both are cleared just before the move because OnMoverHit fills them in during it; left
  // uncleared, old ground would pass for a new contact.
  movingPlatform.hitPlatform = {};
  groundNormal = Vector3::zero();
  movement.collisionFlags = mover->Move(currentMovementOffset);
  movement.lastHitPoint = movement.hitPoint;
  lastGroundNormal = groundNormal;

  // Touching nothing leaves the former platform active, so its velocity goes on being measured
  // while the object is in the air.
  if (movingPlatform.enabled && movingPlatform.activePlatform != movingPlatform.hitPlatform && movingPlatform.hitPlatform) {
    movingPlatform.activePlatform = movingPlatform.hitPlatform;
    movingPlatform.lastMatrix = PlatformMatrix::Of(movingPlatform.hitPlatform);
    movingPlatform.newPlatform = true;
  }

  // What really happened, no faster across than planned and never backwards.
  const Vector3 oldHVelocity = Horizontal(velocity);
  movement.velocity = (tr.position() - lastPosition) / deltaTime;
  const Vector3 newHVelocity = Horizontal(movement.velocity);
  // Without a planned move across, sideways shoves are dropped; this also keeps the division below
  // from being by zero.
  if (oldHVelocity == Vector3::zero()) {
    movement.velocity = {0, movement.velocity.y, 0};
  } else {
    // The share of the planned speed that was achieved. Planned 5 along x, with an obstacle
    // letting through 2, gives 0.4 and a kept speed of 2.
    float projectedNewVelocity = Vector3::Dot(newHVelocity, oldHVelocity) / oldHVelocity.sqrMagnitude();
    movement.velocity = oldHVelocity * engine::mathf::Clamp01(projectedNewVelocity) + movement.velocity.y * Vector3::up();
  }
  // Lower than planned while going down comes from the push down, so the planned fall speed is put
  // back; lower while still rising means something overhead stopped it.
  if (movement.velocity.y < velocity.y - 0.001f) {
    if (movement.velocity.y < 0) {
      movement.velocity.y = velocity.y;
    } else {
      jumping.holdingJumpButton = false;  // met a ceiling
    }
  }

  if (grounded && !IsGroundedTest()) {
    grounded = false;
    if (movingPlatform.enabled && (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
                                   movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer)) {
      movement.frameVelocity = movingPlatform.platformVelocity;
      movement.velocity += movingPlatform.platformVelocity;
    }
    Send("OnFall");
    // Nothing was underneath to stop the push down, so it is taken back; otherwise each fall would
    // start with a visible drop.
    tr.setPosition(tr.position() + pushDownOffset * Vector3::up());
  } else if (!grounded && IsGroundedTest()) {
    grounded = true;
    jumping.jumping = false;
    StartRoutine(SubtractNewPlatformVelocity());
    Send("OnLand");
  }

  // Asked again, since the move may have changed both `grounded` and the active platform. The
  // points stored here are what the next update compares against.
  if (MoveWithPlatform()) {
    // The capsule's lower sphere centre, and the rotation, as the platform holds them.
    const float lowerCentre = mover->center().y - mover->height() * 0.5f + mover->radius();
    movingPlatform.activeGlobalPoint = tr.position() + Vector3::up() * lowerCentre;
    movingPlatform.activeLocalPoint = movingPlatform.activePlatform.InverseTransformPoint(movingPlatform.activeGlobalPoint);
    movingPlatform.activeGlobalRotation = tr.rotation();
    movingPlatform.activeLocalRotation = movingPlatform.activePlatform.rotation().inverse() * movingPlatform.activeGlobalRotation;
  }
}

// Moves the velocity toward the wanted one by no more than the acceleration allows. Without
// control it brakes to a stop on the ground but keeps its course in the air.
Vector3 CharacterMotor::ApplyInputVelocityChange(Vector3 velocity, float deltaTime) {
  // This overwrites the caller's input, so the direction has to be set again once control returns.
  if (!canControl) inputMoveDirection = Vector3::zero();

  Vector3 desiredVelocity;
  if (grounded && TooSteep()) {
    // The level part of a slope's normal points downhill, the way to slide.
    desiredVelocity = Horizontal(groundNormal).normalized();
    Vector3 projectedMoveDir = Project(inputMoveDirection, desiredVelocity);
    // With speedControl 0.4 and slidingSpeed 15, a unit input straight downhill slides at 21 and
    // one straight uphill at 9.
    desiredVelocity = desiredVelocity + projectedMoveDir * sliding.speedControl +
                      (inputMoveDirection - projectedMoveDir) * sliding.sidewaysControl;
    desiredVelocity = desiredVelocity * sliding.slidingSpeed;
  } else {
    desiredVelocity = GetDesiredHorizontalVelocity();
  }

  // The platform's share stays part of the target, or air steering would brake away the speed
  // brought along from the platform.
  if (movingPlatform.enabled && movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
    desiredVelocity += movement.frameVelocity;
    desiredVelocity.y = 0;
  }

  if (grounded) {
    // Along the ground, keeping the length.
    Vector3 sideways = Vector3::Cross(Vector3::up(), desiredVelocity);
    desiredVelocity = Vector3::Cross(sideways, groundNormal).normalized() * desiredVelocity.magnitude();
  } else {
    velocity.y = 0;
  }

  // At 30 and 0.02 s the change is at most 0.6 a step, so reaching 5 from rest on flat ground
  // takes nine steps.
  const float maxVelocityChange = (grounded ? maxGroundAcceleration : maxAirAcceleration) * deltaTime;
  Vector3 velocityChangeVector = desiredVelocity - velocity;
  if (velocityChangeVector.sqrMagnitude() > maxVelocityChange * maxVelocityChange) {
    velocityChangeVector = velocityChangeVector.normalized() * maxVelocityChange;
  }
  if (grounded || canControl) velocity += velocityChangeVector;
  // The climb uphill is left to the mover; an upward velocity here could lift the object off the
  // ground.
  if (grounded) velocity.y = std::min(velocity.y, 0.0f);
  return velocity;
}

Vector3 CharacterMotor::ApplyGravityAndJumping(Vector3 velocity, float deltaTime) {
  const float now = float(Now());
  if (!inputJump || !canControl) {
    jumping.holdingJumpButton = false;
    // A negative time means no press is waiting. The press below is stored only over a negative
    // time, so holding the button does not keep renewing it.
    jumping.lastButtonDownTime = -100;
  }
  if (inputJump && jumping.lastButtonDownTime < 0 && canControl) jumping.lastButtonDownTime = now;

  if (grounded) {
    // Starting from 0 at most, gravity holds the object down instead of first having to use up a
    // leftover rise.
    velocity.y = std::min(0.0f, velocity.y) - gravity * deltaTime;
  } else {
    velocity.y = movement.velocity.y - gravity * deltaTime;
    // Held: the rise goes on for extraHeight more, against gravity.
    if (jumping.jumping && jumping.holdingJumpButton) {
      // With both heights 1.6 and gravity 10, the take-off speed is about 5.66 and the lift lasts
      // 1.6 / 5.66, about 0.28 s.
      if (now < jumping.lastStartTime + jumping.extraHeight / CalculateJumpVerticalSpeed(jumping.baseHeight)) {
        velocity += jumping.jumpDir * gravity * deltaTime;
      }
    }
    velocity.y = std::max(velocity.y, -maxFallSpeed);
  }

  if (grounded) {
    // A press made shortly before landing still counts if held: pressed at 10.00, it jumps on
    // landing at 10.15 but not at 10.25.
    if (jumping.enabled && canControl && (now - jumping.lastButtonDownTime < 0.2f)) {
      // Cleared before the move, so that UpdateFunction does not push the jump back down.
      grounded = false;
      jumping.jumping = true;
      jumping.lastStartTime = now;
      jumping.lastButtonDownTime = -100;
      jumping.holdingJumpButton = true;
      jumping.jumpDir = Slerp(Vector3::up(), groundNormal, TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
      velocity.y = 0;
      velocity += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
      if (movingPlatform.enabled && (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
                                     movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer)) {
        movement.frameVelocity = movingPlatform.platformVelocity;
        velocity += movingPlatform.platformVelocity;
      }
      Send("OnJump");
    } else {
      jumping.holdingJumpButton = false;
    }
  }
  return velocity;
}

Vector3 CharacterMotor::GetDesiredHorizontalVelocity() const {
  engine::Transform tr = transform();
  Vector3 desiredLocalDirection = tr.InverseTransformDirection(inputMoveDirection);
  float maxSpeed = MaxSpeedInDirection(desiredLocalDirection);
  if (grounded) {
    // The slope is read from the last real velocity. By the default curve, climbing at 45 degrees
    // halves the speed, while going down leaves it whole.
    float slope = engine::mathf::Clamp(movement.velocity.normalized().y, -1, 1);
    float movementSlopeAngle = std::asin(slope) * engine::Rad2Deg;
    maxSpeed *= slopeSpeedMultiplier.Evaluate(movementSlopeAngle);
  }
  // The input's length scales the speed, so a half-length direction walks at half speed.
  return tr.TransformDirection(desiredLocalDirection * maxSpeed);
}

float CharacterMotor::MaxSpeedInDirection(Vector3 desiredMovementDirection) const {
  if (desiredMovementDirection == Vector3::zero()) return 0;
  // Squeezing z by this ratio makes the ellipse a circle; normalizing and stretching back gives
  // the point on its edge. With forward 10 and sideways 5, the diagonal (1, 0, 1) gives about
  // 6.32. Sideways speed and boostMults divide here and must not be 0.
  const float zAxisEllipseMultiplier =
      (desiredMovementDirection.z > 0 ? maxForwardSpeed : maxBackwardsSpeed) * boostMults / (maxSidewaysSpeed * boostMults);
  Vector3 temp = Vector3{desiredMovementDirection.x, 0, desiredMovementDirection.z / zAxisEllipseMultiplier}.normalized();
  temp.z *= zAxisEllipseMultiplier;
  return temp.magnitude() * maxSidewaysSpeed * boostMults;
}

// PermaLocked keeps carrying the object in the air; the other modes carry it only on the ground.
bool CharacterMotor::MoveWithPlatform() const {
  return movingPlatform.enabled && (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
         movingPlatform.activePlatform;
}

bool CharacterMotor::TooSteep() const {
  const CapsuleMover* mover = controller_.get();
  const float slopeLimit = mover ? mover->slopeLimit() : 45.0f;
  // A unit normal's y is the cosine of the slope: at a limit of 45 degrees the bound is about
  // 0.707, and a 50 degree slope, at 0.643, is too steep.
  return groundNormal.y <= std::cos(slopeLimit * engine::Deg2Rad);
}

float CharacterMotor::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
  // The speed at which gravity uses up the rise exactly at the target height, from v * v = 2 * g *
  // h.
  return std::sqrt(2 * targetJumpHeight * gravity);
}

// Started on landing, where the platform carries the object again and its velocity must not count
// twice. None and PermaLocked add nothing at take-off, so nothing is taken off for them.
engine::Routine CharacterMotor::SubtractNewPlatformVelocity() {
  if (movingPlatform.enabled && (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
                                 movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer)) {
    // A platform just landed on has no velocity yet: wait until a step has measured it.
    while (movingPlatform.newPlatform) co_await engine::EndOfFrame();
    movement.frameVelocity -= movingPlatform.platformVelocity;
    movement.velocity -= movingPlatform.platformVelocity;
  }
}

void CharacterMotor::OnMoverHit(const engine::physics::MoverHit& hit) {
  // Among the contacts of one downward move the most level wins, which relies on groundNormal
  // being zeroed beforehand. Rising moves are ignored, so a jump cannot land at its start.
  if (hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0) {
    // A contact within about 0.03 of the last one keeps the earlier normal, so it does not flicker
    // on an edge. The infinite starting lastHitPoint makes the first contact count as new.
    if ((hit.point - movement.lastHitPoint).sqrMagnitude() > 0.001f || lastGroundNormal == Vector3::zero()) {
      groundNormal = hit.normal;
    } else {
      groundNormal = lastGroundNormal;
    }
    movingPlatform.hitPlatform = hit.sceneObject.transform();
    movement.hitPoint = hit.point;
    movement.frameVelocity = Vector3::zero();
  }
}

void CharacterMotor::SetVelocity(Vector3 velocity) {
  // Off the ground, the next update neither flattens an upward velocity nor pushes the object
  // down.
  grounded = false;
  movement.velocity = velocity;
  movement.frameVelocity = Vector3::zero();
  Send("OnExternalVelocity");
}

void CharacterMotor::Send(const char* message) {
  engine::SendToObject(sceneObject(), message, {}, engine::Receivers::Optional);
}

void CharacterMotorMovement::DeclareFields(engine::FieldList<CharacterMotorMovement>& fields) {
  fields.Add("collisionFlags", &CharacterMotorMovement::collisionFlags);
  fields.Add("velocity", &CharacterMotorMovement::velocity);
  fields.Add("frameVelocity", &CharacterMotorMovement::frameVelocity);
  fields.Add("hitPoint", &CharacterMotorMovement::hitPoint);
  fields.Add("lastHitPoint", &CharacterMotorMovement::lastHitPoint);
}

void CharacterMotorJumping::DeclareFields(engine::FieldList<CharacterMotorJumping>& fields) {
  fields.Add("enabled", &CharacterMotorJumping::enabled);
  fields.Add("baseHeight", &CharacterMotorJumping::baseHeight);
  fields.Add("extraHeight", &CharacterMotorJumping::extraHeight);
  fields.Add("perpAmount", &CharacterMotorJumping::perpAmount);
  fields.Add("steepPerpAmount", &CharacterMotorJumping::steepPerpAmount);
  fields.Add("jumping", &CharacterMotorJumping::jumping);
  fields.Add("holdingJumpButton", &CharacterMotorJumping::holdingJumpButton);
  fields.Add("lastStartTime", &CharacterMotorJumping::lastStartTime);
  fields.Add("lastButtonDownTime", &CharacterMotorJumping::lastButtonDownTime);
  fields.Add("jumpDir", &CharacterMotorJumping::jumpDir);
}

// lastMatrix is left out of the list; it is set when a platform is taken up and renewed by each
// fixed step that runs with one.
void CharacterMotorMovingPlatform::DeclareFields(engine::FieldList<CharacterMotorMovingPlatform>& fields) {
  fields.Add("enabled", &CharacterMotorMovingPlatform::enabled);
  fields.Add("movementTransfer", &CharacterMotorMovingPlatform::movementTransfer);
  fields.Add("hitPlatform", &CharacterMotorMovingPlatform::hitPlatform);
  fields.Add("activePlatform", &CharacterMotorMovingPlatform::activePlatform);
  fields.Add("activeLocalPoint", &CharacterMotorMovingPlatform::activeLocalPoint);
  fields.Add("activeGlobalPoint", &CharacterMotorMovingPlatform::activeGlobalPoint);
  fields.Add("activeLocalRotation", &CharacterMotorMovingPlatform::activeLocalRotation);
  fields.Add("activeGlobalRotation", &CharacterMotorMovingPlatform::activeGlobalRotation);
  fields.Add("platformVelocity", &CharacterMotorMovingPlatform::platformVelocity);
  fields.Add("newPlatform", &CharacterMotorMovingPlatform::newPlatform);
}

void CharacterMotorSliding::DeclareFields(engine::FieldList<CharacterMotorSliding>& fields) {
  fields.Add("enabled", &CharacterMotorSliding::enabled);
  fields.Add("slidingSpeed", &CharacterMotorSliding::slidingSpeed);
  fields.Add("sidewaysControl", &CharacterMotorSliding::sidewaysControl);
  fields.Add("speedControl", &CharacterMotorSliding::speedControl);
}

// The four nested groups are added whole and list their own fields above. controller_ is left out
// because OnCreate looks it up.
void CharacterMotor::DeclareFields(engine::FieldList<CharacterMotor>& fields) {
  fields.Add("canControl", &CharacterMotor::canControl);
  fields.Add("boostMults", &CharacterMotor::boostMults);
  fields.Add("maxForwardSpeed", &CharacterMotor::maxForwardSpeed);
  fields.Add("maxSidewaysSpeed", &CharacterMotor::maxSidewaysSpeed);
  fields.Add("maxBackwardsSpeed", &CharacterMotor::maxBackwardsSpeed);
  fields.Add("usePhysicsStep", &CharacterMotor::usePhysicsStep);
  fields.Add("slopeSpeedMultiplier", &CharacterMotor::slopeSpeedMultiplier);
  fields.Add("maxGroundAcceleration", &CharacterMotor::maxGroundAcceleration);
  fields.Add("maxAirAcceleration", &CharacterMotor::maxAirAcceleration);
  fields.Add("gravity", &CharacterMotor::gravity);
  fields.Add("maxFallSpeed", &CharacterMotor::maxFallSpeed);
  fields.Add("inputMoveDirection", &CharacterMotor::inputMoveDirection);
  fields.Add("inputJump", &CharacterMotor::inputJump);
  fields.Add("movement", &CharacterMotor::movement);
  fields.Add("jumping", &CharacterMotor::jumping);
  fields.Add("movingPlatform", &CharacterMotor::movingPlatform);
  fields.Add("sliding", &CharacterMotor::sliding);
  fields.Add("grounded", &CharacterMotor::grounded);
  fields.Add("groundNormal", &CharacterMotor::groundNormal);
  fields.Add("lastGroundNormal", &CharacterMotor::lastGroundNormal);
}
