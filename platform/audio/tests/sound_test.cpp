/*
 * Drives sources through whole engine frames and checks what plays after a given stretch of real
 * time. Every test gets its own Engine, and with it a fresh sound pass, so a pause or volume set
 * in one does not reach the next. The timed checks fall a small step before or after a sound's
 * end, which leaves room for rounding in the summed frame times. The last test also builds a
 * source from JSON to check its fields and that it plays once enabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/Sound.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"

namespace engine::audio {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  SoundSource* MakeSource(const std::string& name = "Speaker") {
    return SceneObject::Create(name).AddComponent<SoundSource>();
  }

  Engine engine;
  std::shared_ptr<SoundClip> shot = std::make_shared<SoundClip>(1.0f, "Shot");
  std::shared_ptr<SoundClip> music = std::make_shared<SoundClip>(4.0f, "Music");
};

TEST_F(SoundTest, AOneShotEndsAfterItsLengthOfRealTimeWhateverTheTimeScaleAndHoldsUnderPause) {
  struct Case {
    const char* what;
    double timeScale;
    bool listenerPausedForASecond;
    bool sourcePausedForASecond;
    double playingUntil;  // seconds of real time
  };
  const Case cases[] = {
      {"time scale 1", 1, false, false, 1},
      {"time scale 0.5: sound keeps real time", 0.5, false, false, 1},
      {"time scale 0: the game's pause does not hold sound", 0, false, false, 1},
      {"the listener's pause holds it", 1, true, false, 2},
      {"the source's pause holds it", 1, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set in every case, since the engine and its time scale are shared by the whole table.
    Time::setTimeScale(c.timeScale);
    SoundSource* source = MakeSource();
    source->PlayOnce(shot);
    engine.RunFor(0.5, 0.1);
    if (c.listenerPausedForASecond) SoundListener::setPaused(true);
    if (c.sourcePausedForASecond) source->Pause();
    if (c.listenerPausedForASecond || c.sourcePausedForASecond) {
      engine.RunFor(1, 0.1);
      // Both pauses are lifted whichever was set; lifting one that is not in force changes
      // nothing.
      SoundListener::setPaused(false);
      source->Resume();
    }
    // Stops 0.05 s before the end: 1 - 0.5 - 0.05 = 0.45 without a pause, 2 - 0.5 - 1 - 0.05 =
    // 0.45 with one, so the shot stands near 0.95 s either way.
    engine.RunFor(c.playingUntil - 0.5 - (c.playingUntil > 1 ? 1 : 0) - 0.05, 0.05);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 1u);
    // Carries the shot to about 1.05 s, past its length of 1 s.
    engine.RunFor(0.1, 0.05);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0u);
    SceneObject::DestroyNow(source->sceneObject());
  }
}

TEST_F(SoundTest, OneShotsOverlapTheClipAndEachOtherWhilePlayRestartsTheClip) {
  SoundSource* source = MakeSource();
  source->setClip(music);
  source->Play();
  engine.RunFor(1, 0.1);
  source->PlayOnce(shot);
  source->PlayOnce(shot, 0.5f);
  EXPECT_EQ(source->oneShotCount(), 2u);
  EXPECT_EQ(source->clip(), music);  // a one-shot leaves the clip as it was
  EXPECT_NEAR(source->playbackTime(), 1, 1e-3);
  source->Play();  // the clip starts over; the one-shots go on
  EXPECT_EQ(source->playbackTime(), 0);
  EXPECT_EQ(source->oneShotCount(), 2u);
  // Takes both one-shots past 1 s, while the restarted clip is only about 1.05 s into its 4 s.
  engine.RunFor(1.05, 0.05);
  EXPECT_EQ(source->oneShotCount(), 0u);
  EXPECT_TRUE(source->clipPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundTest, TheClipEndsAfterItsLengthOverThePitchUnlessItLoops) {
  struct Case {
    const char* what;
    float pitch;
    bool loop;
    double after;
    bool playing;
  };
  // What counts is time multiplied by pitch, against 4 s: 2.1 s at pitch 2 gives 4.2 and is over,
  // 7.9 s at pitch 0.5 gives 3.95 and still plays. The loop wraps at 4 and 8, so 10 s leaves it
  // near 2.
  const Case cases[] = {
      {"pitch 1, just before the end", 1, false, 3.9, true},
      {"pitch 1, past the end", 1, false, 4.1, false},
      {"pitch 2 halves it", 2, false, 2.1, false},
      {"pitch 0.5 doubles it", 0.5f, false, 7.9, true},
      {"a looping clip plays on", 1, true, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundSource* source = MakeSource();
    source->setClip(music);
    source->setPitch(c.pitch);
    source->setLoop(c.loop);
    source->Play();
    engine.RunFor(c.after, 0.05);
    EXPECT_EQ(source->isPlaying(), c.playing);
    SceneObject::DestroyNow(source->sceneObject());
  }
}

TEST_F(SoundTest, PlayingIsStateWithADebugLineAndNeedsAClipAndASourceThatIsOn) {
  LogCapture log;
  SoundSource* source = MakeSource("Rifle");
  source->Play();
  EXPECT_FALSE(source->isPlaying());  // no clip
  source->setClip(shot);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(log.Contains(LogType::Debug, "Play \"Shot\" on Rifle"));

  source->sceneObject().SetActive(false);  // a source that goes off stops
  EXPECT_FALSE(source->isPlaying());
  // Both calls return early on an inactive source, so nothing is queued for when it comes back.
  source->Play();
  source->PlayOnce(shot);
  EXPECT_FALSE(source->isPlaying());

  source->setPlayWhenEnabled(true);
  // The clip set earlier is still there, so OnEnabled has something to play.
  source->sceneObject().SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundTest, SettingsKeepTheirRangesAndContentDescribesSources) {
  SoundSource* source = MakeSource();
  source->setVolume(1.5f);
  source->setSpatialBlend(-1);
  EXPECT_EQ(source->volume(), 1);
  EXPECT_EQ(source->spatialBlend(), 0);
  SoundListener::setVolume(2);
  EXPECT_EQ(SoundListener::volume(), 1);

  const Json document = Json::parse(R"({ "objects": [ { "name": "Shell", "components": [
      { "type": "SoundSource", "fields": { "clip": { "type": "SoundClip", "length": 0.4, "name": "Clink" },
                                           "volume": 0.5, "pitch": 0.8, "spatialBlend": 1, "loop": true,
                                           "mute": true, "playWhenEnabled": true } },
      { "type": "SoundListener" } ] } ] })");
  auto file = ObjectFile::Read(document, "test");
  // Ends the test on a failed read, as file is dereferenced next.
  ASSERT_TRUE(file);
  SceneObject shell = Instantiate(*file);
  auto* loaded = shell.FindComponent<SoundSource>();
  ASSERT_TRUE(loaded && loaded->clip());
  EXPECT_EQ(loaded->clip()->name(), "Clink");
  EXPECT_FLOAT_EQ(loaded->clip()->length(), 0.4f);
  // No frame has run, so this holds only if the fields were in place before the source was
  // enabled.
  EXPECT_TRUE(loaded->isPlaying());
  EXPECT_TRUE(loaded->mute() && loaded->loop());
  EXPECT_EQ(loaded->spatialBlend(), 1);
  EXPECT_TRUE(shell.FindComponent<SoundListener>());
}

}  // namespace
}  // namespace engine::audio
