/*
 * Turns the ways of asking for haptic feedback into one pattern and hands it to the current phone.
 * Kind numbers and impact strengths are both mapped to a HapticPattern and end in
 * Play(HapticPattern), which logs the pattern and records it by name.
 */
#include "platform/os/Haptics.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/os/Phone.h"

namespace os {
namespace {
constexpr const char* kTag = "OS";
}

std::string_view ToString(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return "Selection";
    case HapticPattern::Success: return "Success";
    case HapticPattern::Warning: return "Warning";
    case HapticPattern::Failure: return "Failure";
    case HapticPattern::LightImpact: return "LightImpact";
    case HapticPattern::MediumImpact: return "MediumImpact";
    case HapticPattern::HeavyImpact: return "HeavyImpact";
    case HapticPattern::None: return "None";
  }
  return "?";
}

void Haptics::Play(HapticPattern pattern) {
  engine::Log::Info(kTag, "Haptics.play(" + std::string(ToString(pattern)) + ")");
  Phone::Current().RecordHaptic(std::string(ToString(pattern)));
}

void Haptics::Play(int kind) {
  // None is the upper bound, so it has to stay the last enumerator: 7 plays None, while 8 or -1
  // only logs the warning and records nothing.
  if (kind < 0 || kind > static_cast<int>(HapticPattern::None)) {
    engine::Log::Warning(kTag, "Haptics.play: there is no pattern kind " + std::to_string(kind));
    return;
  }
  Play(static_cast<HapticPattern>(kind));
}

void Haptics::Impact(ImpactStrength strength) {
  switch (strength) {
    case ImpactStrength::Light: return Play(HapticPattern::LightImpact);
    case ImpactStrength::Medium: return Play(HapticPattern::MediumImpact);
    case ImpactStrength::Heavy: return Play(HapticPattern::HeavyImpact);
  }
}

}  // namespace os
