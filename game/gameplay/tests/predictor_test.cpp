// The trajectory preview tool: it steps the engine's world itself and draws, at a touch, the arc
// that the ball it launches into the main scene then flies.

#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/shot/ProjectilePredictor.h"
#include "game/gameplay/tests/TestScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using Miscellaneous::Gun::ProjectilePredictor;

// Used both as the fixed delta and as the frame time passed to RunFrame, so one frame is expected
// to hold one physics step. The step count check and the indexing into the arc both depend on that
// match.
constexpr double kStep = 0.02;

TEST(ProjectilePredictor, StepsTheWorldItselfAndDrawsTheArcTheBallThenFlies) {
  engine::Engine engine(gameplay_testing::ShippedContent());
  engine::Time::setFixedDeltaTime(kStep);
  SceneObject tool = SceneObject::Create("Predictor");
  tool.transform().setPosition({0, 1, 0});
  auto* predictor = tool.AddComponent<ProjectilePredictor>();
  // The crate stands apart from the tool, at x = 10 and 50 up. Its drop below 50 shows that bodies
  // in the main world still move while autoStep is off.
  SceneObject crate = SceneObject::Create("Crate");
  crate.transform().setPosition({10, 50, 0});
  crate.AddComponent<engine::physics::BoxShape>();
  auto* falling = crate.AddComponent<engine::physics::PhysicsBody>();
  engine.RunFrame(kStep);

  engine::physics::PhysicsWorld& world = engine::physics::PhysicsWorld::Get();
  EXPECT_FALSE(world.autoStep());
  EXPECT_EQ(predictor->mainPhysics, &world);
  EXPECT_EQ(predictor->mainScene.name(), "MainScene");
  EXPECT_EQ(predictor->predictionScene.name(), "ScenePredicitonPhysics");
  ASSERT_NE(predictor->predictionPhysics, nullptr);
  EXPECT_EQ(predictor->predictionPhysics, engine::physics::PhysicsWorld::ForScene(predictor->predictionScene));
  // Read after the setup frame, so the comparison covers just the ten frames that follow.
  const auto steps = world.stepCount();
  for (int i = 0; i < 10; ++i) engine.RunFrame(kStep);
  EXPECT_EQ(world.stepCount(), steps + 10) << "one step in each of the tool's physics steps";
  EXPECT_LT(falling->transform().position().y, 50);

  // The touch is present for a single frame and then cleared, so the later frames do not see it as
  // another Began.
  engine.input().SetTouches({engine::Touch{0, {}, {}, engine::TouchPhase::Began}});
  engine.RunFrame(kStep);
  engine.input().SetTouches({});
  std::vector<Vector3> arc;
  // Other spheres may turn up here, so markers are picked out by name. Their order matters: arc[i]
  // is later read as the position after step i + 1.
  for (engine::physics::SphereShape* shape : engine.FindAllOfType<engine::physics::SphereShape>()) {
    SceneObject marker = shape->sceneObject();
    if (marker.name() != "Prediction marker") continue;
    arc.push_back(marker.transform().position());
    // Positions are gathered from all the markers, but the trigger, scale and material checks run
    // on the first one alone.
    if (arc.size() > 1) continue;
    EXPECT_TRUE(shape->isTrigger());
    EXPECT_EQ(marker.transform().localScale(), Vector3::one() * ProjectilePredictor::kMarkerScale);
    const auto& material = marker.FindComponent<engine::render::PlainRenderer>()->sharedMaterials().front();
    EXPECT_EQ(material->shaderName(), "Diffuse");
    EXPECT_NE(material->shader(), nullptr);
    EXPECT_EQ(material->color(), (engine::Color{1, 0, 0, 1}));
  }
  // Fatal on a mismatch, because the fixed indexes below would otherwise read past the end; the
  // flight loop reaches arc[59], so at least 60 markers are needed.
  ASSERT_EQ(arc.size(), std::size_t(ProjectilePredictor::kPredictionSteps));
  EXPECT_FALSE(SceneObject::Find("Prediction ball")) << "the preview ball is gone";
  EXPECT_GT(arc[10].y, arc[0].y) << "pushed up";
  EXPECT_GT(arc[10].z, arc[0].z) << "and forward";
  EXPECT_LT(arc.back().y, arc[0].y) << "then falling";

  SceneObject ball = SceneObject::Find("Ball");
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball.scene(), predictor->mainScene);
  // The touch frame counts as step zero, so the ball after step 1 belongs to arc[0]. Steps 20, 40
  // and 60 are compared with arc[19], arc[39] and arc[59], which lets drift build up enough to
  // show.
  for (int step = 1; step <= 60; ++step) {
    engine.RunFrame(kStep);
    if (step % 20 != 0) continue;
    SCOPED_TRACE(step);
    const Vector3 at = ball.transform().position(), drawn = arc[std::size_t(step - 1)];
    EXPECT_NEAR(at.y, drawn.y, 1e-3f);
    EXPECT_NEAR(at.z, drawn.z, 1e-3f);
  }
}

}  // namespace
