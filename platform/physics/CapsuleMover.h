#pragma once
// The capsule mover: an upright capsule that characters move by displacements, sliding along what
// it meets instead of passing through it. It is a collision shape too: rays meet it and triggers
// see it enter.
//
//   auto* mover = rig.AddComponent<physics::CapsuleMover>();
//   mover->setHeight(1.8f);
//   unsigned contacts = mover->Move(velocity * Time::deltaTime());
//   if (contacts & physics::kTouchedBelow) ...            // standing on something
//
// Move sweeps the capsule through the world (continuous: it cannot pass through thin walls at
// any speed), in three parts: up by the step height (and the displacement's upward part), across
// by the horizontal part, sliding along what it meets, and down by the lift and the downward
// part. Surfaces steeper than the slope limit stop it like walls when it moves across; a step no
// higher than the step height is climbed. The capsule keeps within the skin width of surfaces
// (it may sink into them that deep). A move that starts inside something is first pushed out.
//
// After the move the components of the mover's object that derive from MoverHitReceiver hear of
// each shape it met, in order. The capsule's axis is always the world's up, whatever the object's
// rotation. With followsGround, a move first carries the mover with the shape it stood on at the
// end of the last move (the platform's move and turn about the vertical since then).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/CollisionShape.h"

namespace engine::physics {

// Where a move touched something, as bits of Move's result.
inline constexpr unsigned kTouchedNothing = 0;
inline constexpr unsigned kTouchedSides = 1;
inline constexpr unsigned kTouchedAbove = 2;
inline constexpr unsigned kTouchedBelow = 4;

class CapsuleMover;

struct MoverHit {
  CapsuleMover* mover = nullptr;
  Ref<CollisionShape> shape;  // what it met
  SceneObject sceneObject;    // that shape's object
  Vector3 point;
  Vector3 normal;
  Vector3 moveDirection;  // of the whole move, normalised
  float moveLength = 0;   // of the whole move
};

class MoverHitReceiver {
 public:
  virtual ~MoverHitReceiver() = default;
  virtual void OnMoverHit(const MoverHit& hit) = 0;
};

namespace detail {
struct MoverState;
}

class CapsuleMover final : public CollisionShape {
 public:
  CapsuleMover();
  ~CapsuleMover() override;

  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }  // end to end, never less than the diameter
  void setHeight(float height);
  float stepHeight() const { return stepHeight_; }
  void setStepHeight(float height) { stepHeight_ = height < 0 ? 0 : height; }
  float slopeLimit() const { return slopeLimit_; }  // degrees from level ground
  void setSlopeLimit(float degrees) { slopeLimit_ = mathf::Clamp(degrees, 0, 90); }
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float width);
  bool followsGround() const { return followsGround_; }
  void setFollowsGround(bool follows) { followsGround_ = follows; }

  // Moves by `displacement` (world units) and gives where it touched (kTouched... bits). An
  // inactive or disabled mover does not move and touches nothing.
  unsigned Move(Vector3 displacement);

  // Below something at the end of the last move.
  bool isGrounded() const { return (lastContacts_ & kTouchedBelow) != 0; }
  unsigned lastContacts() const { return lastContacts_; }
  // The last move's real displacement over the frame's time (zero when no time passed).
  Vector3 velocity() const { return velocity_; }
  // The shape it stood on at the end of the last move, or none.
  CollisionShape* ground() const;

  bool isMover() const override { return true; }

  static void DeclareFields(FieldList<CapsuleMover>& fields);

 protected:
  std::unique_ptr<btCollisionShape> MakeGeometry(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float stepHeight_ = 0.3f;
  float slopeLimit_ = 45;
  float skinWidth_ = 0.08f;
  bool followsGround_ = false;
  unsigned lastContacts_ = kTouchedNothing;
  Vector3 velocity_;
  std::unique_ptr<detail::MoverState> mover_;
};

}  // namespace engine::physics
