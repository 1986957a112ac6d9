#pragma once
// A clock the player cannot move: "now" as a public time server says it, plus the real time passed
// since. One SNTP exchange at start-up; until it succeeds, and for the whole run when it fails, the
// answer is the device's UTC clock.
//
//   auto cooldownEnds = DateTimeUtility::UtcNow() + std::chrono::minutes(5);
//
// The exchange (SetNetworkTimeAsync) resolves the time server named by the settings asset
// "Config/DateTimeUtilityConfig", sends one request over UDP and takes the server's transmit time
// as the time at which the start-up hook ran (the lookup and the round trip are not compensated).
// A reply counts only when it is a whole server reply from the server asked, with a stratum of 1
// to 15 and a transmit time; the lookup and the wait for the reply are bounded by the settings.
// Anything else ends the attempt with Error "Failed to get NTP time." on the logger
// "DateTimeUtility" and SyncCompleted(false). There is one attempt per run.
//
// UtcNow and the start-up belong to the main thread; Synced may be read from any thread, and a
// thread that sees it true also sees the network time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/engine/SettingsAsset.h"
#include "platform/async/Task.h"
#include "sdk/core/utilities/detail/Sntp.h"

namespace QuillmoorGames::Toskel::Utilities {

// Where the network time comes from. Missing asset: these defaults.
class DateTimeUtilityConfig : public engine::SettingsAsset {
 public:
  std::string timeServerHost = "pool.ntp.org";
  int timeServerPort = 123;
  double lookupTimeout = 3.0;  // seconds for the host-name lookup
  double replyTimeout = 3.0;   // seconds for the reply

  static void DeclareFields(engine::FieldList<DateTimeUtilityConfig>& fields);
};

// Why an exchange gave no time.
class NetworkTimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DateTimeUtility {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The network time plus the real time since the start-up hook ran, to the millisecond, once
  // Synced; the device's UTC clock before.
  static TimePoint UtcNow();
  static bool Synced();

  // `utc` in the invariant culture's general date and time form, "MM/dd/yyyy HH:mm:ss":
  // "12/27/2026 16:44:46".
  static std::string InvariantGeneralText(TimePoint utc);

  // Called once, on the main thread, when the attempt ends, with Synced. Set by assigning to it.
  static std::function<void(bool synced)>& SyncCompleted();

  // The start-up hook (earliest load phase): notes the real time, starts the exchange, returns.
  static void SyncOnStartUp();
  // The exchange: completes once the network time is stored, or fails with NetworkTimeError.
  static engine::Task<void> SetNetworkTimeAsync();

  // The server and the limits the settings give.
  static detail::TimeServer TimeServer();

  // Reverses the byte order of a 32-bit value.
  static std::uint32_t SwapEndianness(std::uint32_t value);

  // Back to unsynchronised, with SyncCompleted cleared; also done by SingletonRegistry::Reset.
  // Not while an exchange runs (the app's shutdown and each test's start).
  static void Reset();
};

}  // namespace QuillmoorGames::Toskel::Utilities
