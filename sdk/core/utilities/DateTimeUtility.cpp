/*
 * Answers with the device's UTC time until a network time is stored, and after that with the
 * stored time plus the real seconds since start-up. SyncOnStartUp notes the start and launches
 * SyncAndReport, which awaits SetNetworkTimeAsync, logs a failure and then reports the outcome.
 * The state is one NetworkClock for the class; its time is written before its flag, and that order
 * lets other threads check the flag without a lock.
 */
#include "sdk/core/utilities/DateTimeUtility.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <memory>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Time.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel::Utilities {
namespace {

using namespace std::chrono;

constexpr const char* kConfigPath = "Config/DateTimeUtilityConfig";
// 1900-01-01 00:00:00 UTC, where the network time stands until an exchange succeeds.
const DateTimeUtility::TimePoint kNtpEpoch = sys_days(year(1900) / January / 1);

struct NetworkClock {
  static constexpr bool kOutlivesReset = true;  // other threads may read Synced at any time, also during exit

  std::atomic<bool> synced{false};
  DateTimeUtility::TimePoint ntpTime = kNtpEpoch;  // written once, before synced turns true
  double timeStampAtStartup = 0;
  std::function<void(bool synced)> syncCompleted;  // main thread

  void Clear() {
    synced.store(false);
    ntpTime = kNtpEpoch;
    timeStampAtStartup = 0;
    syncCompleted = nullptr;
  }
};

NetworkClock& Clock() { return ClassState<NetworkClock>::Get(); }

std::shared_ptr<QuillmoorGames::Utilities::Logger> Logger() {
  return QuillmoorGames::Utilities::LogManager::GetLogger("DateTimeUtility");
}

engine::Task<void> SyncAndReport() {
  try {
    co_await DateTimeUtility::SetNetworkTimeAsync();
  } catch (const std::exception& error) {
    Logger()->Error("Failed to get NTP time.", error);
  }
  // Reached after success and failure alike, since the catch above ends the exception; an unset
  // callback is skipped.
  if (const auto& completed = Clock().syncCompleted) completed(DateTimeUtility::Synced());
}

}  // namespace

void DateTimeUtilityConfig::DeclareFields(engine::FieldList<DateTimeUtilityConfig>& fields) {
  fields.Add("TimeServerHost", &DateTimeUtilityConfig::timeServerHost, engine::Label{"Time server"});
  // The upper end is the largest port that the 16-bit cast in TimeServer can hold; 65536 would
  // become 0.
  fields.Add("TimeServerPort", &DateTimeUtilityConfig::timeServerPort, engine::Range{1, 65535});
  fields.Add("LookupTimeout", &DateTimeUtilityConfig::lookupTimeout, engine::Range{0.1, 60});
  fields.Add("ReplyTimeout", &DateTimeUtilityConfig::replyTimeout, engine::Range{0.1, 60});
}

DateTimeUtility::TimePoint DateTimeUtility::UtcNow() {
  NetworkClock& clock = Clock();
  if (!clock.synced.load(std::memory_order_acquire)) return engine::DeviceTime::UtcNow();
  // With a start noted at 2.0 s and a clock now at 5.25 s, 3250 ms are added to the network time.
  const double elapsed = engine::Time::realSecondsSinceStart() - clock.timeStampAtStartup;
  return clock.ntpTime + milliseconds(std::llround(elapsed * 1000.0));
}

bool DateTimeUtility::Synced() { return Clock().synced.load(std::memory_order_acquire); }

std::function<void(bool synced)>& DateTimeUtility::SyncCompleted() { return Clock().syncCompleted; }

void DateTimeUtility::SyncOnStartUp() {
  // Must be noted before the exchange, because UtcNow counts from this moment; left at 0, it would
  // count from the engine's own start.
  Clock().timeStampAtStartup = engine::Time::realSecondsSinceStart();
  SyncAndReport();  // runs on by itself; the hook returns at its first wait
}

engine::Task<void> DateTimeUtility::SetNetworkTimeAsync() {
  // Named, not temporaries inside the co_await: g++ 12 frees such temporaries wrongly on resume.
  engine::Task<detail::SntpAnswer> exchange =
      engine::RunOnWorker([server = TimeServer()](const engine::CancellationToken& stop) {
        // The settings were read before the worker started, so it works on its own copy; the
        // predicate lets the blocking exchange poll for cancellation.
        return detail::QueryTimeServer(server, [&stop] { return stop.isCancellationRequested(); });
      });
  const detail::SntpAnswer answer = co_await exchange;
  // Leaves before anything is stored, so a failed exchange keeps UtcNow on the device clock.
  if (!answer.time) throw NetworkTimeError(answer.failure);
  NetworkClock& clock = Clock();
  clock.ntpTime = *answer.time;
  // Release pairs with the acquire in UtcNow and Synced: a thread that reads true also sees the
  // time written above. Swapping the two lines would break that.
  clock.synced.store(true, std::memory_order_release);
}

detail::TimeServer DateTimeUtility::TimeServer() {
  std::shared_ptr<DateTimeUtilityConfig> config = engine::BuiltinResources::Load<DateTimeUtilityConfig>(kConfigPath);
  const DateTimeUtilityConfig settings = config ? *config : DateTimeUtilityConfig{};
  return {settings.timeServerHost, static_cast<std::uint16_t>(settings.timeServerPort), settings.lookupTimeout,
          settings.replyTimeout};
}

// 0x11223344 becomes 0x44332211; applying it twice gives the value back.
std::uint32_t DateTimeUtility::SwapEndianness(std::uint32_t value) {
  return (value & 0x0000'00FFu) << 24 | (value & 0x0000'FF00u) << 8 | (value & 0x00FF'0000u) >> 8 |
         (value & 0xFF00'0000u) >> 24;
}

void DateTimeUtility::Reset() { Clock().Clear(); }

std::string DateTimeUtility::InvariantGeneralText(TimePoint utc) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
  std::tm parts{};
  // Fills the caller's struct rather than a shared static one, and stays in UTC whatever the
  // device's time zone.
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
  return text;
}

}  // namespace QuillmoorGames::Toskel::Utilities
