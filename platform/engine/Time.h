#pragma once
// Process-wide time of the frame loop, read through the current Engine.
//
// Scaled (game) time stops while the time scale is 0; unscaled time and real time do not. Unscaled
// time advances by the frame's real elapsed time; scaled time by that, capped at maximumDeltaTime,
// times the time scale. Fixed steps run from scaled time, every fixedDeltaTime seconds of it; a
// fixed step of 0 or less runs none. Inside OnFixedStep, deltaTime() is the fixed step.
//
// The device clock (UTC and local) is separate: it is what the phone's wall clock says and can
// be replaced in tests with a ManualDeviceClock.

#include <chrono>
#include <string>
#include <cstdint>

namespace engine {

class Time {
 public:
  static double deltaTime();
  static double unscaledDeltaTime();
  static double time();           // scaled seconds since start
  static double unscaledTime();   // unscaled seconds since start
  static double realSecondsSinceStart();
  static std::uint64_t frameCount();
  static double timeScale();
  static void setTimeScale(double scale);  // negative values are taken as 0
  static double fixedDeltaTime();
  static void setFixedDeltaTime(double step);
  static double fixedTime();
  static double maximumDeltaTime();
  static void setMaximumDeltaTime(double seconds);
  static bool inFixedTimeStep();
};

struct TimeState {
  double timeScale = 1.0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realSecondsSinceStart = 0;
  std::uint64_t frameCount = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  std::uint64_t fixedStepCount = 0;
  double maximumDeltaTime = 1.0 / 3.0;
  bool inFixedStep = false;
};

// The phone's wall clock.
class DeviceClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~DeviceClock() = default;
  virtual TimePoint UtcNow() const { return std::chrono::system_clock::now(); }
  // Local time = UTC + this offset.
  virtual std::chrono::minutes UtcOffset() const;
  TimePoint LocalNow() const { return UtcNow() + UtcOffset(); }
};

class ManualDeviceClock final : public DeviceClock {
 public:
  explicit ManualDeviceClock(TimePoint utc = TimePoint{}, std::chrono::minutes offset = {})
      : utc_(utc), offset_(offset) {}
  TimePoint UtcNow() const override { return utc_; }
  std::chrono::minutes UtcOffset() const override { return offset_; }
  void Set(TimePoint utc) { utc_ = utc; }
  void Advance(std::chrono::system_clock::duration by) { utc_ += by; }
  void SetOffset(std::chrono::minutes offset) { offset_ = offset; }

 private:
  TimePoint utc_;
  std::chrono::minutes offset_;
};

// The current engine's device clock (the system clock while no engine runs).
class DeviceTime {
 public:
  static DeviceClock::TimePoint UtcNow();
  static DeviceClock::TimePoint LocalNow();
  // UtcNow as "YYYYMMDD-HHMMSS", for the names of files and keys kept aside ("x.damaged-<stamp>").
  static std::string UtcStamp();
};

}  // namespace engine
