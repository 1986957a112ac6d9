// Time and DeviceTime over the current engine's clock.

#include "platform/engine/Time.h"

#include <algorithm>
#include <ctime>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

// Looked up on each call, so a change of engine takes effect at once. With no engine, reads and
// sets share one static state that starts from TimeState's defaults.
TimeState& CurrentTime() {
  static TimeState none;
  Engine* engine = Engine::Current();
  return engine ? engine->time() : none;
}

}  // namespace

double Time::deltaTime() {
  const TimeState& time = CurrentTime();
  return time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
}
double Time::unscaledDeltaTime() { return CurrentTime().unscaledDeltaTime; }
// Switches on the same flag as deltaTime(), so within a fixed step both the time and its delta
// come from the fixed timeline.
double Time::time() {
  const TimeState& time = CurrentTime();
  return time.inFixedStep ? time.fixedTime : time.time;
}
double Time::unscaledTime() { return CurrentTime().unscaledTime; }
double Time::realSecondsSinceStart() { return CurrentTime().realSecondsSinceStart; }
std::uint64_t Time::frameCount() { return CurrentTime().frameCount; }
double Time::timeScale() { return CurrentTime().timeScale; }
// The order of the arguments matters: with 0.0 first, std::max also turns a NaN scale into 0.
void Time::setTimeScale(double scale) { CurrentTime().timeScale = std::max(0.0, scale); }
double Time::fixedDeltaTime() { return CurrentTime().fixedDeltaTime; }
void Time::setFixedDeltaTime(double step) { CurrentTime().fixedDeltaTime = step; }
double Time::fixedTime() { return CurrentTime().fixedTime; }
double Time::maximumDeltaTime() { return CurrentTime().maximumDeltaTime; }
void Time::setMaximumDeltaTime(double seconds) { CurrentTime().maximumDeltaTime = std::max(0.0, seconds); }
bool Time::inFixedTimeStep() { return CurrentTime().inFixedStep; }

// Works out the offset for the moment UtcNow() gives, so daylight saving follows that clock, even
// in a subclass that overrides only UtcNow(). A tm_gmtoff of 19800 seconds becomes 330 minutes.
std::chrono::minutes DeviceClock::UtcOffset() const {
  std::time_t now = std::chrono::system_clock::to_time_t(UtcNow());
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

DeviceClock::TimePoint DeviceTime::UtcNow() {
  Engine* engine = Engine::Current();
  return engine ? engine->clock().UtcNow() : std::chrono::system_clock::now();
}

// The fields run from year to second in fixed widths, so stamps with four-digit years sort by name
// in time order. The text takes 15 characters and fits the buffer with its terminator.
std::string DeviceTime::UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(UtcNow());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return stamp;
}

DeviceClock::TimePoint DeviceTime::LocalNow() {
  Engine* engine = Engine::Current();
  return engine ? engine->clock().LocalNow() : DeviceClock().LocalNow();
}

}  // namespace engine
