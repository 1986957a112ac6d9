#pragma once
// The phone's haptic feedback, as the game plays it: eight pattern kinds, three of them impacts of
// a strength. The phone stand-in records every pattern played (Phone::haptics) and logs it on the
// engine log with the tag "OS".
//
//   os::Haptics::Play(os::HapticPattern::Success);
//   os::Haptics::Impact(os::ImpactStrength::Light);   // the same as HapticPattern::LightImpact
//   os::Haptics::Play(kind);                           // a kind number 0..7 from data

#include <string_view>

namespace os {

enum class HapticPattern {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,  // played and recorded, felt as nothing
};

enum class ImpactStrength { Light, Medium, Heavy };

std::string_view ToString(HapticPattern pattern);

class Haptics {
 public:
  static void Play(HapticPattern pattern);
  // A kind number outside 0..7 plays nothing and is a Warning line.
  static void Play(int kind);
  static void Impact(ImpactStrength strength);
};

}  // namespace os
