/*
 * Drives one Animation component through whole engine frames and checks which clips play, at what
 * time and with what weight. The fixture builds an object with a looping Idle of 1 s, a Reload of
 * 2 s and a Bolt of 0.5 s. Each test then advances the clock with RunFrame, so results depend only
 * on the step lengths it picks.
 */
#include "platform/anim/Animation.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace engine::anim {
namespace {

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    // Raises the cap on one frame's time so that long steps such as 1.7 s arrive whole.
    Time::setMaximumDeltaTime(10);
    SceneObject rifle = SceneObject::Create("Rifle");
    animation = rifle.AddComponent<Animation>();
    animation->AddClip({"Idle", 1, true});
    animation->AddClip({"Reload", 2, false});
    animation->AddClip({"Bolt", 0.5f, false});
  }

  // Constructed before the fixture's constructor body, which needs a live engine to create the
  // object.
  Engine engine;
  Animation* animation = nullptr;
};

TEST_F(AnimationTest, TheDefaultClipPlaysAutomaticallyAndLoops) {
  engine.RunFrame(1.25);
  EXPECT_TRUE(animation->IsPlaying("Idle"));
  EXPECT_FLOAT_EQ((*animation)["Idle"].time, 0.25f);
}

TEST_F(AnimationTest, QueuedClipsFollowWhenThePlayingOneEnds) {
  animation->Play("Bolt");
  animation->PlayQueued("Reload");
  animation->PlayQueued("Idle");
  engine.RunFrame(0.25);
  EXPECT_TRUE(animation->IsPlaying("Bolt"));
  engine.RunFrame(0.25);
  EXPECT_FALSE(animation->IsPlaying("Bolt"));
  EXPECT_TRUE(animation->IsPlaying("Reload"));
  // Reload began when Bolt ended, so 1.7 s of its 2 s gives 0.85, and the next 0.3 s completes it.
  engine.RunFrame(1.7);
  EXPECT_NEAR((*animation)["Reload"].normalizedTime, 0.85f, 1e-5);
  engine.RunFrame(0.3);
  EXPECT_TRUE(animation->IsPlaying("Idle"));
  EXPECT_FALSE(animation->IsPlaying("Reload"));
  // With nothing playing a queued clip starts at once.
  animation->Stop();
  animation->PlayQueued("Bolt");
  EXPECT_TRUE(animation->IsPlaying("Bolt"));
  EXPECT_FALSE(animation->Play("Missing"));
}

TEST_F(AnimationTest, ACrossFadeBringsOneClipInAndTheOthersOut) {
  engine.RunFrame(0.1);
  animation->CrossFade("Reload", 0.5f);
  engine.RunFrame(0.25);
  EXPECT_TRUE(animation->IsPlaying("Idle"));
  EXPECT_TRUE(animation->IsPlaying("Reload"));
  EXPECT_FLOAT_EQ((*animation)["Reload"].weight, 0.5f);
  EXPECT_FLOAT_EQ((*animation)["Idle"].weight, 0.5f);
  engine.RunFrame(0.25);
  EXPECT_FALSE(animation->IsPlaying("Idle"));
  EXPECT_FLOAT_EQ((*animation)["Reload"].weight, 1);
  EXPECT_FLOAT_EQ((*animation)["Reload"].time, 0.5f);
}

}  // namespace
}  // namespace engine::anim
