/*
 * Steps effects, trails and lines through simulated frames and checks their state afterwards. Time
 * reaches them through the fixture's engine, so a test sets the component up, runs frames or
 * seconds, and then reads it. Effects and trails depend on that elapsed time, while the line test
 * only sets and reads points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/render/Particles.h"
#include "platform/render/tests/RenderFixture.h"

namespace engine::render::testing {
namespace {

class ParticlesTest : public RenderTest {
 protected:
  ParticleEffect* MakeEffect(const std::string& name, SceneObject parent = {}) {
    SceneObject object = SceneObject::Create(name);
    if (parent) object.transform().SetParent(parent.transform());
    auto* effect = object.AddComponent<ParticleEffect>();
    // An effect starts playing as soon as it is added, so it is stopped here, alone, to give each
    // test a silent start.
    effect->Stop(false);
    return effect;
  }
};

TEST_F(ParticlesTest, PlayAndStopReachTheChildEffectsUnlessToldNotTo) {
  ParticleEffect* root = MakeEffect("Explosion");
  ParticleEffect* smoke = MakeEffect("Smoke", root->sceneObject());
  // Sparks hangs below smoke, not below the root, so the cases also show that the calls reach
  // grandchildren.
  ParticleEffect* sparks = MakeEffect("Sparks", smoke->sceneObject());
  struct Case {
    const char* what;
    bool playChildren;
    bool stopChildren;
    std::vector<bool> playing;  // root, smoke, sparks after play then stop
  };
  const Case cases[] = {
      {"play and stop with children", true, true, {false, false, false}},
      {"play with children, stop the root alone", true, false, {false, true, true}},
      {"play the root alone, stop with children", false, true, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root->Play(c.playChildren);
    EXPECT_EQ(smoke->isPlaying(), c.playChildren);
    EXPECT_EQ(sparks->isPlaying(), c.playChildren);
    root->Stop(c.stopChildren);
    EXPECT_EQ((std::vector<bool>{root->isPlaying(), smoke->isPlaying(), sparks->isPlaying()}), c.playing);
    // Called without an argument, Stop reaches the children too. This clears the effects that the
    // second case leaves playing.
    root->Stop();
  }
}

TEST_F(ParticlesTest, AnEffectThatDoesNotLoopEndsWhenItsDurationOfGameTimeHasPassed) {
  ParticleEffect* effect = MakeEffect("Muzzle");
  effect->setLoop(false);
  effect->setDuration(1);
  // At half speed, 1.9 seconds of frames are 0.95 of game time, just short of the duration of 1.
  // The further 0.2 brings it to 1.05 and ends the effect.
  Time::setTimeScale(0.5);
  effect->Play();
  engine.RunFor(1.9, 0.1);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_TRUE(effect->isEmitting());
  engine.RunFor(0.2, 0.1);
  EXPECT_FALSE(effect->isPlaying());

  Time::setTimeScale(0);
  effect->Play();
  engine.RunFor(5, 0.1);
  EXPECT_TRUE(effect->isPlaying());  // game time stands still
}

TEST_F(ParticlesTest, ALoopingEffectWrapsItsTimeAndEmitsOnlyWithEmissionOn) {
  ParticleEffect* effect = MakeEffect("Fire");
  effect->setDuration(1);
  effect->Play();
  engine.RunFor(2.5, 0.1);
  EXPECT_TRUE(effect->isPlaying());
  // Two full rounds of 1 second leave 0.5 of the 2.5. The tolerance absorbs the rounding of the
  // summed steps.
  EXPECT_NEAR(effect->time(), 0.5f, 0.05f);
  effect->setEmissionEnabled(false);
  EXPECT_FALSE(effect->isEmitting());
}

TEST_F(ParticlesTest, AnEffectThatPlaysWhenEnabledStartsOnEveryEnableAndStopsWhenDisabled) {
  SceneObject object = SceneObject::Create("Pooled hit");
  auto* effect = object.AddComponent<ParticleEffect>();
  EXPECT_TRUE(effect->isPlaying());
  object.SetActive(false);
  EXPECT_FALSE(effect->isPlaying());
  effect->Play();  // an effect that is off does not play
  EXPECT_FALSE(effect->isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(effect->isPlaying());
}

TEST_F(ParticlesTest, ATrailKeepsWhereItsObjectWentForItsTime) {
  SceneObject bullet = SceneObject::Create("Bullet");
  auto* trail = bullet.AddComponent<Trail>();
  trail->setTime(1);
  trail->setMinVertexDistance(0.5f);
  // The object moves 0.25 a frame and ends at z 2.25. Points are laid at 0, 0.5, 1, 1.5 and 2, so
  // the last one lies behind the object.
  for (int frame = 0; frame < 10; ++frame) {
    bullet.transform().setPosition({0, 0, frame * 0.25f});
    engine.RunFrame(0.1);
  }
  // One point per half unit moved, and none older than a second.
  ASSERT_EQ(trail->points().size(), 5u);
  EXPECT_EQ(trail->points().back().position, (Vector3{0, 0, 2}));
  trail->setEmitting(false);
  // With emission off no points are added, and 1.2 seconds outlasts the trail time of 1, so the
  // old ones all expire.
  engine.RunFor(1.2, 0.1);
  EXPECT_TRUE(trail->points().empty());
}

TEST_F(ParticlesTest, ALineHasTwoPoints) {
  auto* line = SceneObject::Create("Laser").AddComponent<Line>();
  line->setPoints({1, 2, 3}, {4, 5, 6});
  // Index 2 is outside the line's two points: the write is ignored and reading it gives zero.
  line->setPoint(2, {9, 9, 9});
  EXPECT_EQ(line->point(0), (Vector3{1, 2, 3}));
  EXPECT_EQ(line->point(1), (Vector3{4, 5, 6}));
  EXPECT_EQ(line->point(2), (Vector3{}));
}

}  // namespace
}  // namespace engine::render::testing
