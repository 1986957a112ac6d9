/*
 * Drives the vibration module against a simulated phone and compares the texts of the haptic
 * events it recorded with the expected ones. Felt() reads and clears the record, so a check sees
 * only what came after the one before it. The module keeps what it learned about the phone, so a
 * test that changes the API level, the vibrator or amplitude control after a first vibration must
 * call NextRun() for the change to count. Timed sequences advance only while RunSeconds runs
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/os/Phone.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/vibration/Vibrator.h"
#include "sdk/vibration/android/HapticFeedback.h"
#include "sdk/vibration/android/VibrationEffect.h"
#include "sdk/vibration/android/VibrationEffectComposition.h"

namespace QuillmoorGames::VibrationModule {
namespace {

using namespace Toskel::testing;
using Texts = std::vector<std::string>;

class VibrationTest : public ShippedContentFixture {
 protected:
  os::Phone& phone = os::Phone::Current();
  // What the phone felt since the last look.
  Texts Felt() {
    Texts felt;
    for (const os::HapticEvent& event : phone.haptics()) felt.push_back(event.what);
    phone.ClearHaptics();
    return felt;
  }
  // Leaves the record in place, unlike Felt(), so it must be called first when a test wants both
  // times and texts.
  std::vector<double> FeltAt() {
    std::vector<double> times;
    for (const os::HapticEvent& event : phone.haptics()) times.push_back(event.time);
    return times;
  }
  // A new run on the same phone: the framework is looked up again.
  void NextRun() { FreshState::Reset(); }
};

// Medium maps to EFFECT_CLICK, which plays as predefined effect 0 from level 29 on. Below that the
// effect maps on to VIRTUAL_KEY, seen as "feedback 1", and only when the view answers false does
// the default 150 ms vibration play.
TEST_F(VibrationTest, VibrateGoesByApiLevelAndVibrator) {
  struct Case {
    int apiLevel;
    bool vibrator;
    bool feedbackPerformed;
    Texts felt;
  };
  const std::vector<Case> cases = {
      {33, true, true, {"vibrate Predefined(0)"}},
      {29, true, true, {"vibrate Predefined(0)"}},
      {33, false, true, {}},  // the predefined path answers true all the same: no fallback
      {28, true, true, {"feedback 1 flags 2"}},
      {28, true, false, {"vibrate OneShot(150 ms, amplitude -1)"}},
      {28, false, false, {}},
      {25, true, true, {"feedback 1 flags 2"}},
      {25, true, false, {"vibrate 150 ms"}},  // before effects: the legacy call
      {25, false, false, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.apiLevel) + (test.vibrator ? " with" : " without") + " a vibrator, feedback " +
                 (test.feedbackPerformed ? "performed" : "not performed"));
    // Comes before the new settings are used, or the level and vibrator kept from the previous
    // case would decide this one.
    NextRun();
    phone.setApiLevel(test.apiLevel);
    phone.setHasVibrator(test.vibrator);
    phone.setHapticFeedbackAnswer(test.feedbackPerformed);
    // Empties the record, so events left by an earlier case can't be taken for this one's.
    Felt();
    Vibrator::Vibrate(VibrationType::Medium);
    EXPECT_EQ(Felt(), test.felt);
    EXPECT_EQ(Vibrator::CanVibrate(), test.vibrator);
  }
}

// The cases sit on both edges of the accepted range: -2 and 256 are refused, -1 and 255 pass. The
// pair with -1 shows the default reaching the phone unchanged with amplitude control and becoming
// 255 without it.
TEST_F(VibrationTest, OneShotAmplitudesAreCheckedAndFollowAmplitudeControl) {
  struct Case {
    int amplitude;
    bool amplitudeControl;
    std::string felt;  // empty: refused
  };
  const std::vector<Case> cases = {
      {-2, true, ""},
      {-1, true, "vibrate OneShot(150 ms, amplitude -1)"},
      {-1, false, "vibrate OneShot(150 ms, amplitude 255)"},
      {255, true, "vibrate OneShot(150 ms, amplitude 255)"},
      {256, true, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.amplitude) + (test.amplitudeControl ? " with" : " without") + " control");
    NextRun();
    phone.setHasAmplitudeControl(test.amplitudeControl);
    Felt();
    if (test.felt.empty()) {
      try {
        Android::VibrationEffect::VibrateOneShot(150, test.amplitude);
        // Reached only when the call above didn't throw, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no error";
      } catch (const Android::ArgumentOutOfRange& error) {
        EXPECT_EQ(error.paramName(), "amplitude");
        EXPECT_STREQ(error.what(), "amplitude must be between -1 and 255");
      }
      // The amplitude is checked before anything plays, so a refused call leaves no event.
      EXPECT_TRUE(Felt().empty());
    } else {
      EXPECT_TRUE(Android::VibrationEffect::VibrateOneShot(150, test.amplitude));
      EXPECT_EQ(Felt(), Texts{test.felt});
    }
  }
}

// Takes one waveform down three roads: an effect with amplitudes, an effect without them, and the
// legacy pattern.
TEST_F(VibrationTest, WaveformsFallBackWithoutEffectsOrAmplitudeControl) {
  const std::vector<std::int64_t> timings = {0, 100, 50};
  Android::VibrationEffect::VibrateWaveform(timings, -1);
  Android::VibrationEffect::VibrateWaveform(timings, {0, 200, 0}, 1);
  // 300 is above 255 and the phone has amplitude control, so this throws before playing; the
  // record below holds just the two earlier waveforms.
  EXPECT_THROW(Android::VibrationEffect::VibrateWaveform(timings, {0, 300, 0}, 1), Android::ArgumentOutOfRange);
  EXPECT_EQ(Felt(), (Texts{"vibrate Waveform([0, 100, 50], repeat -1)",
                           "vibrate Waveform([0, 100, 50], amplitudes [0, 200, 0], repeat 1)"}));

  NextRun();
  phone.setHasAmplitudeControl(false);
  Android::VibrationEffect::VibrateWaveform(timings, {0, 300, 0}, 1);  // as the form without amplitudes
  EXPECT_EQ(Felt(), Texts{"vibrate Waveform([0, 100, 50], repeat 1)"});

  // Level 25 has no effects, so the same timings arrive as a plain pattern, and the answer is
  // still true because the legacy call played.
  NextRun();
  phone.setApiLevel(25);
  EXPECT_TRUE(Android::VibrationEffect::VibrateWaveform(timings, 0));
  EXPECT_EQ(Felt(), Texts{"vibrate pattern [0, 100, 50], repeat 0"});
}

TEST_F(VibrationTest, CompositionsNeedLevelThirtyAndTakeTheDelayOnlyWithAScale) {
  using P = VibrationEffectCompositionConstants;
  // Covers the combinations of scale and delay: neither, scale alone, both, and delay alone.
  const std::vector<Android::CompositeVibration> composite = {
      {P::PRIMITIVE_CLICK, std::nullopt, std::nullopt},
      {P::PRIMITIVE_THUD, 0.5f, std::nullopt},
      {P::PRIMITIVE_SPIN, 0.75f, 20},
      {P::PRIMITIVE_TICK, std::nullopt, 40},  // a delay without a scale is dropped
  };
  phone.setApiLevel(29);
  EXPECT_FALSE(Android::VibrationEffectComposition::VibrateComposite(composite));
  EXPECT_TRUE(Felt().empty());
  // Level 29 was kept by the refused call, so without a new run level 30 would not be seen.
  NextRun();
  phone.setApiLevel(30);
  EXPECT_TRUE(Android::VibrationEffectComposition::VibrateComposite(composite));
  // The last primitive appears as a bare 7: its delay of 40 is gone, while the third keeps its 20
  // beside the scale.
  EXPECT_EQ(Felt(), Texts{"vibrate Composition(1, 2 scale 0.5, 3 scale 0.75 delay 20, 7)"});
}

// The Error preset is three Heavy elements with delays 0, 0.15 and 0.15. A delay counts from the
// element before it, so they are due 0, 0.15 and 0.30 seconds after the call.
TEST_F(VibrationTest, PresetsPlayTheirSequenceOnTheClockAndStopWithCoroutineManager) {
  constexpr double kFrame = 0.01;
  Vibrator::VibratePreset(VibrationPreset::Error);
  const double start = engine::Time::realSecondsSinceStart();
  RunSeconds(0.5, kFrame);
  // The times are read before Felt() clears the record further down.
  const std::vector<double> times = FeltAt();
  ASSERT_EQ(times.size(), 3u);
  // Each element plays in the first frame at or after its time from the call.
  const double due[] = {0.0, 0.15, 0.30};
  for (std::size_t k = 0; k < 3; ++k) {
    // An element may be up to one frame late but not early: the third must fall between 0.30 and
    // 0.31 seconds. The 1e-9 absorbs floating-point rounding.
    SCOPED_TRACE(k);
    EXPECT_GE(times[k] - start, due[k] - 1e-9);
    EXPECT_LE(times[k] - start, due[k] + kFrame + 1e-9);
  }
  EXPECT_EQ(Felt(), (Texts{"vibrate Predefined(5)", "vibrate Predefined(5)", "vibrate Predefined(5)"}));

  // An empty sequence is accepted and adds nothing to the record checked below.
  Vibrator::VibrateSequence({});
  // No frames run between this call and the check, so elements without a delay have to play within
  // the call itself.
  Vibrator::VibrateSequence({{VibrationType::Light, 0}, {VibrationType::Medium, 0}});
  EXPECT_EQ(Felt(), (Texts{"vibrate Predefined(2)", "vibrate Predefined(0)"})) << "all at once, in order";

  Vibrator::VibratePreset(VibrationPreset::Error);
  // Long enough for the elements due at 0 and 0.15 seconds, but short of the one at 0.30.
  RunSeconds(0.2, kFrame);
  engine::SceneObject::DestroyNow(Toskel::Managers::CoroutineManager::Instance()->sceneObject());
  // Runs well past 0.30 seconds, so a missing third element was dropped and not merely still
  // waiting.
  RunSeconds(0.5, kFrame);
  EXPECT_EQ(Felt().size(), 2u) << "the third element was dropped";
}

TEST_F(VibrationTest, SwitchedOffOrElsewhereNothingPlays) {
  Vibrator::SetEnabled(false);
  Vibrator::Vibrate(VibrationType::Heavy);
  Vibrator::VibratePreset(VibrationPreset::Success);
  Vibrator::VibrateSequence({{VibrationType::Light, 0}});
  // The Success preset has a second element due at 0.15 seconds; without these frames a late
  // vibration would go unseen.
  RunSeconds(0.5);
  EXPECT_TRUE(Felt().empty());

  // The new run also ends the SetEnabled(false) above, so from here on it is the operating system
  // that keeps the phone still.
  NextRun();
  phone.setOperatingSystem(os::OperatingSystem::Other);
  // Clears earlier log lines, since the comparison below is with the exact list. The debug lines
  // are written although this system plays nothing.
  capture.Clear();
  Vibrator::Vibrate(VibrationType::Heavy);
  Vibrator::VibratePreset(VibrationPreset::Warning);
  EXPECT_FALSE(Vibrator::CanVibrate());
  EXPECT_TRUE(Felt().empty());
  EXPECT_EQ(LinesOf(capture, "Vibrator"), (std::vector<Line>{Debug("Vibrated: Heavy"), Debug("Vibration preset: Warning")}));

  // The iOS side is made of placeholders, so the result is the same silence.
  NextRun();
  phone.setOperatingSystem(os::OperatingSystem::Ios);
  Vibrator::Vibrate(VibrationType::Heavy);
  EXPECT_FALSE(Vibrator::CanVibrate());
  EXPECT_TRUE(Felt().empty());
}

// Level 28 makes Vibrate go through the view's haptic feedback, where the simulated failure is
// thrown. It is first called directly to see the answer and the log line, then through Vibrator to
// see the fallback.
TEST_F(VibrationTest, AThrowingHapticFeedbackAnswersFalseWithAFatalLine) {
  phone.setApiLevel(28);
  phone.setHapticFeedbackFailure("view detached");
  EXPECT_FALSE(Android::HapticFeedback::Feedback(HapticFeedbackConstants::CONFIRM));
  EXPECT_TRUE(capture.ContainsFragment("[!] Error occurred while calling \"performHapticFeedback\""));
  Vibrator::Vibrate(VibrationType::Light);  // the feedback failed: the one-shot stands in
  EXPECT_EQ(Felt(), Texts{"vibrate OneShot(150 ms, amplitude -1)"});
}

// Counts framework lookups after a first vibration and expects the number to stay put through
// further effects and a preset.
TEST_F(VibrationTest, TheFrameworkIsLookedUpOnlyForTheFirstVibration) {
  phone.setApiLevel(28);
  phone.setHapticFeedbackAnswer(false);  // the first vibration takes the whole road: feedback, then one-shot
  Vibrator::Vibrate(VibrationType::Medium);
  const int lookups = phone.frameworkLookups();
  // Without this, a counter that never moved would satisfy the equality at the end.
  EXPECT_GT(lookups, 0);
  Vibrator::Vibrate(VibrationType::Heavy);
  // The view's answer is asked for on each call and not kept, so it can change without a new run.
  phone.setHapticFeedbackAnswer(true);
  Vibrator::Vibrate(VibrationType::Soft);
  Vibrator::VibratePreset(VibrationPreset::Success);
  // Gives the preset's second element, due at 0.15 seconds, time to play, so its lookups would be
  // counted too.
  RunSeconds(0.3);
  EXPECT_EQ(phone.frameworkLookups(), lookups);
}

// Edits the live settings before anything plays. An effect and a preset without an entry give one
// warning apiece, hence the count of 2, and no default entry stands in for them.
TEST_F(VibrationTest, AnEntryMissingFromAnEditedTableIsAWarnAndPlaysNothing) {
  Vibrator::Config()->AndroidVibrationEffectFallbacks.erase(VibrationType::Rigid);
  Vibrator::Config()->AndroidVibrationPresetFallbacks.erase(VibrationPreset::Warning);
  Vibrator::Vibrate(VibrationType::Rigid);
  Vibrator::VibratePreset(VibrationPreset::Warning);
  EXPECT_TRUE(Felt().empty());
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 2u);
  EXPECT_TRUE(capture.ContainsFragment("AndroidVibrationEffectFallbacks has no entry for Rigid; nothing plays"));
}

}  // namespace
}  // namespace QuillmoorGames::VibrationModule
