#pragma once
// The phone's vibration framework as the game reaches it through the application framework: the
// build's API level, the vibrator service, vibration effects and compositions, and the haptic
// feedback of the player's view. The calls mirror the framework's classes and methods; each is
// logged with the tag "OS", every vibration and feedback goes into the phone's haptic record with
// the engine's real time (Phone::haptics), and the lookups that find a class, a service or a view
// are counted (Phone::frameworkLookups), as they are the costly calls on a phone.
//
//   int level = os::BuildVersion::SDK_INT();
//   os::SystemVibrator vibrator = os::Activity::current().getSystemService("vibrator");
//   if (vibrator.hasVibrator()) vibrator.vibrate(os::VibrationEffect::createOneShot(150, -1));
//   os::View player = os::Activity::current().findViewById(os::kContentViewId).getChildAt(0);
//   player.performHapticFeedback(1, 2);
//
// What the framework refuses throws BridgeError, as the real bridge raises the framework's
// exception: a class or method the API level does not have, an amplitude outside 1..255 (or -1),
// a haptic feedback the phone is set to fail. The answers come from the current engine's Phone.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Bridge.h"

namespace os {

// "android.R$id.content": the activity's content view.
inline constexpr int kContentViewId = 0x01020002;

// "android.os.Build$VERSION".
class BuildVersion {
 public:
  static int SDK_INT();
};

// One effect of "android.os.VibrationEffect" (API level 26 on).
class VibrationEffect {
 public:
  static constexpr const char* kClassName = "android.os.VibrationEffect";
  static constexpr int DEFAULT_AMPLITUDE = -1;

  // The class itself, looked up by name (counted); throws below API level 26.
  static void lookUpClass();
  // API level 29 on.
  static VibrationEffect createPredefined(int effectId);
  static VibrationEffect createOneShot(std::int64_t milliseconds, int amplitude);
  static VibrationEffect createWaveform(const std::vector<std::int64_t>& timings, int repeat);
  static VibrationEffect createWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                        int repeat);

  // What the effect plays, as the record and the log show it ("OneShot(150 ms, amplitude 255)").
  const std::string& description() const { return description_; }

 private:
  friend class VibrationComposition;
  explicit VibrationEffect(std::string description) : description_(std::move(description)) {}
  std::string description_;
};

// "android.os.VibrationEffect$Composition" (API level 30 on).
class VibrationComposition {
 public:
  static VibrationComposition startComposition();
  VibrationComposition& addPrimitive(int primitiveId);
  VibrationComposition& addPrimitive(int primitiveId, float scale);
  VibrationComposition& addPrimitive(int primitiveId, float scale, int delay);
  VibrationEffect compose() const;

 private:
  VibrationComposition() = default;
  std::vector<std::string> primitives_;
};

// The "vibrator" system service ("android.os.Vibrator").
class SystemVibrator {
 public:
  bool valid() const { return valid_; }
  bool hasVibrator() const;
  // API level 26 on.
  bool hasAmplitudeControl() const;
  void vibrate(const VibrationEffect& effect) const;
  // The calls from before effects.
  void vibrate(std::int64_t milliseconds) const;
  void vibrate(const std::vector<std::int64_t>& pattern, int repeat) const;
  void cancel() const;

 private:
  friend class Activity;
  bool valid_ = false;
};

// A view of the activity ("android.view.View").
class View {
 public:
  bool valid() const { return valid_; }
  View getChildAt(int index) const;
  // The view's answer: whether the feedback was performed.
  bool performHapticFeedback(int feedbackConstant) const;
  bool performHapticFeedback(int feedbackConstant, int flags) const;

 private:
  friend class Activity;
  bool valid_ = false;
  bool content_ = false;  // the activity's content view, whose first child is the player's view
};

}  // namespace os
