/*
 * Plays every pattern kind and impact strength on a fresh engine and compares the phone's haptic
 * record, in order, with the expected names.
 */
#include "platform/os/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/os/Phone.h"

namespace os {
namespace {

TEST(HapticsTest, EveryPatternKindAndImpactIsRecordedAndLogged) {
  engine::Engine engine;
  engine::LogCapture log;
  for (int kind = 0; kind <= 7; ++kind) Haptics::Play(kind);
  Haptics::Impact(ImpactStrength::Light);
  Haptics::Impact(ImpactStrength::Medium);
  Haptics::Impact(ImpactStrength::Heavy);
  // Kinds 0 to 7 give the first eight names, so kind 7 is recorded too, as None. The three impacts
  // add the names that kinds 4 to 6 gave.
  const std::vector<std::string> expected = {"Selection",    "Success",     "Warning",     "Failure",
                                             "LightImpact",  "MediumImpact", "HeavyImpact", "None",
                                             "LightImpact",  "MediumImpact", "HeavyImpact"};
  std::vector<std::string> felt;
  for (const HapticEvent& event : Phone::Current().haptics()) felt.push_back(event.what);
  EXPECT_EQ(felt, expected);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Haptics.play(MediumImpact)"));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Haptics.play(None)"));

  // Emptied first, so that an empty record afterwards shows that the two kinds outside 0 to 7
  // played nothing.
  Phone::Current().ClearHaptics();
  Haptics::Play(8);
  Haptics::Play(-1);
  EXPECT_TRUE(Phone::Current().haptics().empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Haptics.play: there is no pattern kind 8"));
}

}  // namespace
}  // namespace os
