#pragma once
// Enemy: a simple wandering character. Every few seconds (AiDelayMin to AiDelayMax) it picks a
// point within PatolDistance of the world origin and either runs towards it (RunPose) or stands
// (IdlePose), turning towards the point all the while; it moves through its character controller
// and falls while nothing is under it (the fall speed is never reset).
//
// Grounded: never without a collider; yes when the character controller touched ground below;
// else when a ray straight down from the centre of its collider meets something else within
// DistanceToGround + 0.1. Main thread only.

#include <string>

#include "platform/anim/Animation.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/CapsuleMover.h"

class Enemy : public engine::Component {
 public:
  static constexpr float kGravity = -90;
  static constexpr float kTurnRate = 5;
  static constexpr float kFadeSeconds = 0.3f;

  static void DeclareFields(engine::FieldList<Enemy>& fields);

  float GravityMult = 1;
  float Slip = 10;
  float Speed = 3;
  float PatolDistance = 200;
  float AiDelayMax = 10;
  float AiDelayMin = 1;
  std::string RunPose = "Run";
  std::string IdlePose = "Idle";
  float DistanceToGround = 0.1f;
  engine::Ref<engine::anim::Animation> AnimationObject;

  float fallvelocity = 0;
  engine::Vector3 moveDirection;
  engine::Vector3 targetPosition;
  int state = 0;  // 0 walk, 1 idle
  float timethink = 0;
  engine::Ref<engine::physics::CapsuleMover> characterController;
  bool isGrounded = false;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool Grounded() const;
};
