#pragma once
// One SNTP exchange with a time server: the 48-byte client request, the checks a reply must pass,
// the conversion of its transmit timestamp to UTC, and a real UDP exchange with a bounded name
// lookup and a bounded wait for the reply. DateTimeUtility runs QueryTimeServer on a worker thread.
//
//   detail::TimeServer server{"pool.ntp.org", 123, 3.0, 3.0};
//   detail::SntpAnswer answer = detail::QueryTimeServer(server);
//   if (answer.time) { ... } else { log(answer.failure); }

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace QuillmoorGames::Toskel::Utilities::detail {

inline constexpr std::size_t kSntpPacketSize = 48;
using SntpPacket = std::array<std::uint8_t, kSntpPacketSize>;

// Leap indicator 0, version 3, mode 3 (client), then 47 zero bytes.
SntpPacket MakeSntpRequest();

// Why a reply is refused, or an empty text when it is a usable server reply: at least 48 bytes, mode 4
// (server), stratum 1 to 15 and a transmit timestamp other than zero.
std::string CheckSntpReply(std::span<const std::uint8_t> reply);

// The transmit timestamp of a reply that passed CheckSntpReply.
struct NtpTimestamp {
  std::uint32_t seconds = 0;   // since the start of the timestamp's era
  std::uint32_t fraction = 0;  // of a second, in units of 2^-32
};
NtpTimestamp ReadTransmitTimestamp(std::span<const std::uint8_t> reply);

// UTC of an NTP timestamp. The 32-bit seconds wrap on 2036-02-07 06:28:16 UTC: a value with the top
// bit set is reckoned from 1900 (1968 to 2036), one without it from that wrap (2036 to 2104). The
// fraction is truncated to whole milliseconds (0xFFFFFFFF adds 999 ms).
std::chrono::system_clock::time_point NtpToUtc(NtpTimestamp timestamp);

// Where to ask, and how long the lookup and the reply may take.
struct TimeServer {
  std::string host;
  std::uint16_t port = 123;
  double lookupTimeoutSeconds = 3.0;
  double replyTimeoutSeconds = 3.0;
};

// The outcome of one exchange: the server's transmit time, or why there is none.
struct SntpAnswer {
  std::optional<std::chrono::system_clock::time_point> time;
  std::string failure;
};

// Resolves the host (IPv4, first address), sends one request from a UDP socket connected to that
// address and port, and waits for one reply from it. Blocks for at most the two time-outs, and gives
// up within a few hundredths of a second once `stopRequested` answers true; never throws.
SntpAnswer QueryTimeServer(const TimeServer& server, const std::function<bool()>& stopRequested = {});

}  // namespace QuillmoorGames::Toskel::Utilities::detail
