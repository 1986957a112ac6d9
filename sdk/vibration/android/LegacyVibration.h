#pragma once
// The vibrator service's calls from before vibration effects; each plays only on a phone with a
// vibrator and answers whether it did. Main thread.

#include <cstdint>
#include <vector>

namespace QuillmoorGames::VibrationModule::Android {

class LegacyVibration {
 public:
  static bool VibrateInternal(std::int64_t milliseconds);
  static bool VibrateInternal(const std::vector<std::int64_t>& pattern, int repeat);
};

}  // namespace QuillmoorGames::VibrationModule::Android
