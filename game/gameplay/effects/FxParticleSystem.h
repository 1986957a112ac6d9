#pragma once
// FxParticleSystem: the trail that follows the golden bullet. Each frame it stands where the
// bullet is, facing its way; with no bullet it waits far below the level, at (0, -100000, 0).
// The bullet sets goldenBullet when it is made.
//
//   if (FxParticleSystem* trail = FxParticleSystem::Instance()) trail->goldenBullet = bullet.sceneObject();

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"

class FxParticleSystem : public engine::Component {
 public:
  static constexpr engine::Vector3 kParked{0, -100000, 0};

  // The one started last in the current engine, or none.
  static FxParticleSystem* Instance();

  engine::SceneObject goldenBullet;

  static void DeclareFields(engine::FieldList<FxParticleSystem>& fields);

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
