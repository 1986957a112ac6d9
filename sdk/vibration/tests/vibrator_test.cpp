/*
 * Checks the vibration settings and the start of the module, without looking at what the phone
 * plays. Settings are read through the same field tables that load the shipped file, so these
 * tests also cover the enum-keyed map codec. Resetting the kept state stands for a new run of the
 * game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/vibration/Vibrator.h"

namespace QuillmoorGames::VibrationModule {
namespace {

using namespace Toskel::testing;
using R = Toskel::InitializationResult;

class VibratorStart : public ShippedContentFixture {
 protected:
  std::vector<Line> Lines() const { return LinesOf(capture, "Vibrator"); }
};

// The saved form of the shipped settings is compared with the defaults in one go. The single
// values below pin entries that would slip through if the file and the defaults changed together.
TEST_F(VibratorStart, TheShippedSettingsHoldTheDefaultTablesWhole) {
  std::shared_ptr<VibratorConfig> shipped = Vibrator::Config();
  ASSERT_NE(shipped, nullptr);
  // No warnings or errors means that loading the shipped file had nothing to complain about.
  EXPECT_EQ(capture.Count(engine::LogType::Warning) + capture.Count(engine::LogType::Error), 0u);
  const engine::FieldTable& fields = engine::FieldsOf<VibratorConfig>();
  EXPECT_EQ(fields.Save(*shipped), fields.defaults());
  EXPECT_EQ(shipped->AndroidVibrationPresetFallbacks.at(VibrationPreset::Error),
            (std::vector<VibrationSequence>{
                {VibrationType::Heavy, 0}, {VibrationType::Heavy, 0.15f}, {VibrationType::Heavy, 0.15f}}));
  EXPECT_EQ(shipped->AndroidHapticFeedbackFallbacks.at(VibrationEffectConstants::EFFECT_TICK),
            HapticFeedbackConstants::LONG_PRESS);
  EXPECT_EQ(shipped->DefaultVibrationDuration, 150);
}

// The callback is registered before Initialize and no frames run in between, so the single result
// must arrive during the call, with no wait for a network.
TEST_F(VibratorStart, ReportsInitializedAtOnceEvenOffline) {
  SetOnline(false);
  std::vector<R> ready;
  Vibrator::Instance().WhenReady([&](R result) { ready.push_back(result); });
  Vibrator::Instance().Initialize();
  EXPECT_EQ(ready, std::vector<R>{R::Initialized});
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Info("Initialization completed in 0 seconds.")}));
}

TEST_F(VibratorStart, EnabledIsTakenFromTheSettingsOnceAndASwitchLastsForTheRun) {
  VibratorConfig& config = *Vibrator::Config();
  EXPECT_TRUE(Vibrator::Enabled());
  config.Enabled = false;  // read once: the run keeps what it read
  EXPECT_TRUE(Vibrator::Enabled());
  Vibrator::SetEnabled(false);
  EXPECT_FALSE(Vibrator::Enabled());

  // Turned back on before the reset, so the next run reads true, and the earlier SetEnabled(false)
  // is seen not to carry over.
  config.Enabled = true;
  FreshState::Reset();  // the next run
  EXPECT_TRUE(Vibrator::Enabled());
}

// "Buzz" names no enumerator, so it is skipped and loading still succeeds. A table that is read
// replaces the default one whole: only Medium remains, not Medium merged into six defaults.
TEST_F(VibratorStart, EnumKeyedTablesReadNamesAndSkipWhatTheyDontKnow) {
  auto config = std::make_shared<VibratorConfig>();
  const engine::Json file = {{"AndroidVibrationEffectFallbacks", {{"Medium", "EFFECT_TICK"}, {"Buzz", "EFFECT_CLICK"}}},
                             {"AndroidVibrationPresetFallbacks",
                              {{"Success", {{{"VibrationType", "Light"}, {"Delay", 0.5}}, {{"VibrationType", 3}}}}}}};
  std::string problem;
  ASSERT_TRUE(engine::FieldsOf<VibratorConfig>().Load(*config, file, &problem)) << problem;
  EXPECT_EQ(config->AndroidVibrationEffectFallbacks,
            (std::map<VibrationType, VibrationEffectConstants>{{VibrationType::Medium, VibrationEffectConstants::EFFECT_TICK}}));
  // The second element gives its type as the number 3, read as Medium, and leaves out Delay, which
  // keeps its default of 0.
  EXPECT_EQ(config->AndroidVibrationPresetFallbacks.at(VibrationPreset::Success),
            (std::vector<VibrationSequence>{{VibrationType::Light, 0.5f}, {VibrationType::Medium, 0}}));

  const engine::Json written = engine::FieldsOf<VibratorConfig>().Save(*config);
  // Keys are written as names and values as numbers, so EFFECT_TICK comes out as 2 under "Medium".
  EXPECT_EQ(written["AndroidVibrationEffectFallbacks"], (engine::Json{{"Medium", 2}}));  // enumerations as numbers

  auto wrong = std::make_shared<VibratorConfig>();
  // An unknown name is skipped, but an array where an object belongs fails the whole load.
  EXPECT_FALSE(engine::FieldsOf<VibratorConfig>().Load(*wrong, {{"IOSImpactFeedbacks", {1, 2}}}, &problem));
}

}  // namespace
}  // namespace QuillmoorGames::VibrationModule
