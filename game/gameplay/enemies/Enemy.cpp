/*
 * Wanders by a timer: when it runs out, a new point and state are drawn, and every frame turns the
 * body towards the point and hands a smoothed direction to the character controller. The fall
 * speed lives in its own field and is laid over the direction's y just before the move, so
 * steering does not disturb it. Gravity is added after the move and so takes effect a frame later.
 */
#include "game/gameplay/enemies/Enemy.h"

#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsWorld.h"

void Enemy::OnStart() {
  if (!AnimationObject) AnimationObject = FindComponent<engine::anim::Animation>();
  characterController = FindComponent<engine::physics::CapsuleMover>();
  if (engine::anim::Animation* animation = AnimationObject.get()) animation->PlayQueued(IdlePose);
}

void Enemy::OnUpdate() {
  const float frame = float(engine::Time::deltaTime());
  engine::RandomNumbers& random = engine::RandomNumbers::Get();
  if (timethink <= 0) {
    const float x = random.FloatBetween(-PatolDistance, PatolDistance);
    const float z = random.FloatBetween(-PatolDistance, PatolDistance);
    targetPosition = {x, 0, z};
    timethink = random.FloatBetween(AiDelayMin, AiDelayMax);
    // The upper bound is exclusive, so the draw gives 0 or 1.
    state = random.IntBetween(0, 2);
  } else {
    timethink -= frame;
  }
  isGrounded = Grounded();

  engine::Transform self = transform();
  // Levelled with the body, so that it turns without tilting up or down.
  targetPosition.y = self.position().y;
  const engine::Vector3 direction = (targetPosition - self.position()).normalized();
  // Standing exactly on the point leaves no direction to look along, and the rotation is kept.
  if (direction.sqrMagnitude() > 0) {
    self.setRotation(engine::Quaternion::Slerp(self.rotation(), engine::Quaternion::LookRotation(direction), frame * kTurnRate));
  }
  engine::anim::Animation* animation = AnimationObject.get();
  if (state == 0) {
    if (animation) animation->CrossFade(RunPose, kFadeSeconds);
    // At 60 frames a second and a Slip of 10, a sixth of the gap to the new direction closes per
    // frame. The y blended here is overwritten below.
    moveDirection = engine::Vector3::Lerp(moveDirection, direction, frame * Slip);
  } else {
    if (animation) animation->CrossFade(IdlePose, kFadeSeconds);
    moveDirection = engine::Vector3::zero();
  }
  moveDirection.y = fallvelocity;
  // Speed multiplies the fall as well: a fallvelocity of -1.5 at Speed 3 sinks 4.5 units a second.
  if (engine::physics::CapsuleMover* mover = characterController.get()) mover->Move(moveDirection * Speed * frame);
  if (!isGrounded) fallvelocity += GravityMult * kGravity * frame;
}

bool Enemy::Grounded() const {
  const engine::physics::CapsuleMover* mover = characterController.get();
  const auto* shape = FindComponent<engine::physics::CollisionShape>();
  if (!mover && !shape) return false;
  if (mover && mover->isGrounded()) return true;
  const engine::Vector3 centre = shape ? shape->bounds().center : transform().position();
  // All hits are gathered, not just the nearest, because the ray starts inside the enemy's own
  // collider and hits on itself have to be passed over.
  for (const engine::physics::RayHit& hit :
       engine::physics::PhysicsWorld::Get().CastRayAll(centre, -engine::Vector3::up(), DistanceToGround + 0.1f)) {
    if (hit.sceneObject != sceneObject()) return true;
  }
  return false;
}

void Enemy::DeclareFields(engine::FieldList<Enemy>& fields) {
  fields.Add("GravityMult", &Enemy::GravityMult)
      .Add("Slip", &Enemy::Slip)
      .Add("Speed", &Enemy::Speed)
      .Add("PatolDistance", &Enemy::PatolDistance)
      .Add("AiDelayMax", &Enemy::AiDelayMax)
      .Add("AiDelayMin", &Enemy::AiDelayMin)
      .Add("RunPose", &Enemy::RunPose)
      .Add("IdlePose", &Enemy::IdlePose)
      .Add("DistanceToGround", &Enemy::DistanceToGround)
      .Add("AnimationObject", &Enemy::AnimationObject)
      .Add("fallvelocity", &Enemy::fallvelocity)
      .Add("moveDirection", &Enemy::moveDirection)
      .Add("targetPosition", &Enemy::targetPosition)
      .Add("state", &Enemy::state)
      .Add("timethink", &Enemy::timethink)
      .Add("characterController", &Enemy::characterController)
      .Add("isGrounded", &Enemy::isGrounded);
}
