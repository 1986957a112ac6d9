/*
 * Shows where a launched ball will go by simulating a twin ahead of time in a second physics
 * world. A click or touch launches both balls; Predict then steps the prediction world many times
 * within one frame and leaves a marker at each position. The main world advances only in
 * OnFixedStep, so its ball flies at normal pace. OnStart must have made both scenes and worlds
 * first.
 */
#include "game/gameplay/shot/ProjectilePredictor.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Miscellaneous::Gun {
namespace {

constexpr engine::Color kMarkerColor{1, 0, 0, 1};

bool TouchDown() {
  // Only the frame in which the touch begins counts, so a held finger launches one ball.
  if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) return true;
  return engine::Input::GetMouseButtonDown(0);
}

}  // namespace

void ProjectilePredictor::OnStart() {
  // With automatic stepping on, the world would also advance by itself, on top of the steps made
  // in OnFixedStep.
  engine::physics::PhysicsWorld::Get().setAutoStep(false);
  engine::Engine& current = engine::Engine::Get();
  mainScene = current.CreateScene(kMainSceneName);
  predictionScene = current.CreateScene(kPredictionSceneName);
  mainPhysics = &engine::physics::PhysicsWorld::Get();
  predictionPhysics = &engine::physics::PhysicsWorld::CreateForScene(predictionScene);
}

void ProjectilePredictor::OnFixedStep() {
  if (mainPhysics) mainPhysics->Step(engine::Time::fixedDeltaTime());
}

void ProjectilePredictor::OnUpdate() {
  if (predictionPhysics && TouchDown()) Predict();
}

engine::SceneObject ProjectilePredictor::Launch(engine::Scene scene, const char* name) {
  engine::SceneObject ball = engine::SceneObject::Create(name);
  ball.transform().setPosition(transform().position());
  // Into its scene before its physics, so that they join that scene's world.
  engine::Engine::Get().MoveObjectToScene(ball, scene);
  ball.AddComponent<engine::physics::SphereShape>();
  // Both balls get the same start, shape and impulse, which is what lets the preview stand for the
  // real one.
  ball.AddComponent<engine::physics::PhysicsBody>()->AddForce(applyForce, engine::physics::PushMode::Impulse);
  return ball;
}

void ProjectilePredictor::Predict() {
  Launch(mainScene, "Ball");
  engine::SceneObject preview = Launch(predictionScene, "Prediction ball");
  auto material = std::make_shared<engine::render::Material>();
  material->setShaderName(kMarkerShader);
  material->setColor(kMarkerColor);
  // Uses the main world's step length, so marker i shows the ball after i + 1 fixed steps: at 0.02
  // s per step, i = 9 is 0.2 s of flight.
  for (int i = 0; i < kPredictionSteps; ++i) {
    predictionPhysics->Step(engine::Time::fixedDeltaTime());
    engine::SceneObject marker = engine::SceneObject::Create("Prediction marker");
    marker.transform().setPosition(preview.transform().position());
    marker.transform().setLocalScale(engine::Vector3::one() * kMarkerScale);
    // A trigger pushes nothing back, so markers cannot deflect a ball.
    marker.AddComponent<engine::physics::SphereShape>()->setTrigger(true);
    marker.AddComponent<engine::render::PlainRenderer>()->setSharedMaterial(material);
  }
  // Left in place, it could collide with the next preview, which starts from the predictor's
  // position in the same world.
  engine::SceneObject::Destroy(preview);
}

}  // namespace Miscellaneous::Gun
