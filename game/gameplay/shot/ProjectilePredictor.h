#pragma once
// Miscellaneous::Gun::ProjectilePredictor: a development aid that draws where a pushed ball would
// fly. It acts only when placed in a scene; no shipped scene holds it.
//
// At start it takes the frame loop's physics step away from the engine's world, makes the scenes
// "MainScene" (in the engine's world) and "ScenePredicitonPhysics" (in a world of its own) and
// keeps both worlds; from then on it steps the engine's world itself, one fixed step in each of its
// physics steps. At a touch-down (or the left button) a ball is made in each scene at the tool's
// position and pushed by the impulse applyForce; the preview's world then runs 500 fixed steps, a
// red marker (a trigger sphere scaled 0.8 with a "Diffuse" material) left at the preview ball
// after each, and the preview ball is destroyed. The ball in the main scene flies on.
//
// Main thread only.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace Miscellaneous::Gun {

class ProjectilePredictor : public engine::Component {
 public:
  static constexpr const char* kMainSceneName = "MainScene";
  static constexpr const char* kPredictionSceneName = "ScenePredicitonPhysics";
  static constexpr int kPredictionSteps = 500;
  static constexpr float kMarkerScale = 0.8f;
  static constexpr const char* kMarkerShader = "Diffuse";

  static void DeclareFields(engine::FieldList<ProjectilePredictor>& fields) {
    fields.Add("applyForce", &ProjectilePredictor::applyForce);
  }

  // The impulse that sets both balls off.
  engine::Vector3 applyForce{0, 20, 15};

  engine::Scene mainScene;
  engine::Scene predictionScene;
  // The worlds the two scenes' objects live in, set at start.
  engine::physics::PhysicsWorld* mainPhysics = nullptr;
  engine::physics::PhysicsWorld* predictionPhysics = nullptr;

 protected:
  void OnStart() override;
  void OnFixedStep() override;
  void OnUpdate() override;

 private:
  // A ball at the tool's position in `scene`, pushed by applyForce.
  engine::SceneObject Launch(engine::Scene scene, const char* name);
  void Predict();
};

}  // namespace Miscellaneous::Gun
