/*
 * Asks a time server for the time with one UDP request and turns the answer into UTC, or into a
 * text saying what failed. QueryTimeServer resolves the host on a separate thread, connects a
 * socket, sends the request and polls until a reply, the deadline or a stop request.
 * CheckSntpReply must accept a reply before its timestamp is read and converted. The call blocks
 * its thread, waking at short intervals to look at the stop request.
 */
#include "sdk/core/utilities/detail/Sntp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace QuillmoorGames::Toskel::Utilities::detail {
namespace {

using SteadyClock = std::chrono::steady_clock;

// In bits 00 011 011: two for the leap indicator, three for the version, three for the mode.
constexpr std::uint8_t kClientRequestHeader = 0x1B;  // leap indicator 0, version 3, mode 3
constexpr std::uint8_t kServerMode = 4;
// Seconds are in bytes 40 to 43 and the fraction in bytes 44 to 47.
constexpr std::size_t kTransmitTimestampOffset = 40;
// Seconds from the NTP epoch (1900-01-01) to the Unix epoch (1970-01-01).
constexpr std::int64_t kNtpToUnixSeconds = 2'208'988'800;
// The 32-bit seconds field wraps after this many seconds, about 136 years, which first happens in
// 2036.
constexpr std::int64_t kSecondsPerEra = std::int64_t(1) << 32;

// The caller must make sure that four bytes exist from offset on. Shifting makes the result
// independent of the machine's byte order: 00 00 01 02 gives 258.
std::uint32_t ReadBigEndian(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::uint32_t(bytes[offset]) << 24 | std::uint32_t(bytes[offset + 1]) << 16 |
         std::uint32_t(bytes[offset + 2]) << 8 | std::uint32_t(bytes[offset + 3]);
}

// How often a blocked exchange looks whether it should give up.
constexpr auto kStopCheckInterval = std::chrono::milliseconds(50);
constexpr const char* kStopped = "stopped before the time server answered";

std::string Endpoint(const TimeServer& server) { return server.host + ":" + std::to_string(server.port); }

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Zero, negative and NaN limits become a duration of zero, so the wait that uses them is over at
// once.
SteadyClock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds > 0 ? seconds : 0));
}

struct Resolved {
  std::optional<sockaddr_in> address;
  std::string failure;
};

// getaddrinfo has no time limit of its own, so it runs on a thread of its own; when the caller stops
// waiting, that thread finishes on its own and the shared state dies with the last owner.
Resolved ResolveIpv4(const TimeServer& server, const std::function<bool()>& stopRequested) {
  struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Resolved result;
  };
  auto lookup = std::make_shared<Lookup>();
  try {
    // Host and port are copied because this thread may outlive the call, and with it the server
    // reference.
    std::thread([lookup, host = server.host, port = server.port] {
      addrinfo hints{};
      hints.ai_family = AF_INET;
      hints.ai_socktype = SOCK_DGRAM;
      addrinfo* found = nullptr;
      // No service is passed, so the address found carries no port; it is filled in below in
      // network byte order.
      int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
      Resolved result;
      if (status != 0) {
        result.failure = "cannot resolve " + host + ": " + gai_strerror(status);
      } else if (!found || found->ai_family != AF_INET) {
        result.failure = "no IPv4 address for " + host;
      } else {
        sockaddr_in address;
        // Copies the first address out, as the list is freed below, and avoids reading it through
        // a cast pointer.
        std::memcpy(&address, found->ai_addr, sizeof address);
        address.sin_port = htons(port);
        result.address = address;
      }
      if (found) freeaddrinfo(found);
      // Locked just for handing over the result, after the slow lookup, so that the waiting caller
      // can keep checking its deadline and stop request.
      std::lock_guard lock(lookup->mutex);
      lookup->result = std::move(result);
      lookup->done = true;
      lookup->finished.notify_all();
    }).detach();
  } catch (const std::system_error& error) {
    return {std::nullopt, std::string("cannot start the name lookup: ") + error.what()};
  }
  const SteadyClock::time_point deadline = SteadyClock::now() + Seconds(server.lookupTimeoutSeconds);
  std::unique_lock lock(lookup->mutex);
  while (!lookup->done) {
    if (stopRequested && stopRequested()) return {std::nullopt, kStopped};
    const SteadyClock::time_point now = SteadyClock::now();
    if (now >= deadline) {
      return {std::nullopt, "the lookup of " + server.host + " took longer than " +
                                std::to_string(server.lookupTimeoutSeconds) + " s"};
    }
    // Sleeps for the shorter of the time left and the check interval: with 20 ms left it wakes
    // after 20 ms, otherwise after 50 ms. An early wake-up is harmless, as the loop tests done
    // again.
    lookup->finished.wait_for(lock, std::min<SteadyClock::duration>(deadline - now, kStopCheckInterval));
  }
  return lookup->result;
}

class Socket {
 public:
  Socket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Ports and addresses are both in network byte order and compare directly; the structure's padding
// is left out on purpose, as it carries no meaning.
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace

SntpPacket MakeSntpRequest() {
  SntpPacket request{};
  request[0] = kClientRequestHeader;
  return request;
}

// An empty text means accepted. The size test has to come first, because the checks after it index
// into the packet.
std::string CheckSntpReply(std::span<const std::uint8_t> reply) {
  if (reply.size() < kSntpPacketSize) {
    return "the reply has " + std::to_string(reply.size()) + " bytes, fewer than " + std::to_string(kSntpPacketSize);
  }
  // The mode is the low three bits: a first byte of 0x24 gives 4, a server's reply.
  const int mode = reply[0] & 0x07;
  if (mode != kServerMode) return "the reply is in mode " + std::to_string(mode) + ", not server mode";
  const int stratum = reply[1];
  if (stratum < 1 || stratum > 15) return "the reply has stratum " + std::to_string(stratum) + ", outside 1 to 15";
  const NtpTimestamp transmit = ReadTransmitTimestamp(reply);
  if (transmit.seconds == 0 && transmit.fraction == 0) return "the reply has no transmit timestamp";
  return {};
}

NtpTimestamp ReadTransmitTimestamp(std::span<const std::uint8_t> reply) {
  return {ReadBigEndian(reply, kTransmitTimestampOffset), ReadBigEndian(reply, kTransmitTimestampOffset + 4)};
}

std::chrono::system_clock::time_point NtpToUtc(NtpTimestamp timestamp) {
  // The top bit decides the era: set means counted from 1900, clear means counted from the wrap in
  // 2036. So 2208988800 maps to Unix time 0, and 0 maps to 2085978496, in February 2036.
  const bool firstEra = (timestamp.seconds & 0x8000'0000u) != 0;
  const std::int64_t seconds = std::int64_t(timestamp.seconds) + (firstEra ? 0 : kSecondsPerEra) - kNtpToUnixSeconds;
  // The fraction is in units of 1/2^32 s, and the product needs 64 bits. 0x80000000 gives 500 ms;
  // rounding down keeps the result at 999 or less.
  const std::int64_t milliseconds = std::int64_t((std::uint64_t(timestamp.fraction) * 1000) >> 32);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(seconds) +
                                                                      std::chrono::milliseconds(milliseconds)));
}

SntpAnswer QueryTimeServer(const TimeServer& server, const std::function<bool()>& stopRequested) {
  Resolved resolved = ResolveIpv4(server, stopRequested);
  if (!resolved.address) return {std::nullopt, resolved.failure};
  const sockaddr_in address = *resolved.address;

  Socket socket;
  if (socket.fd() < 0) return {std::nullopt, SystemError("cannot open a UDP socket")};
  // A connected socket only takes datagrams from the server, and hears of an unreachable port.
  if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return {std::nullopt, SystemError(("cannot reach " + Endpoint(server)).c_str())};
  }
  const SntpPacket request = MakeSntpRequest();
  if (::send(socket.fd(), request.data(), request.size(), 0) != ssize_t(request.size())) {
    return {std::nullopt, SystemError(("cannot send to " + Endpoint(server)).c_str())};
  }

  const SteadyClock::time_point deadline = SteadyClock::now() + Seconds(server.replyTimeoutSeconds);
  // Larger than a plain packet, so a reply with extra fields after the timestamp still fits; the
  // check just asks for the minimum size.
  std::array<std::uint8_t, 512> buffer{};
  for (;;) {
    // Rounded up, so that a remainder of 0.3 ms still polls for 1 ms instead of counting as
    // expired.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (remaining.count() <= 0) {
      return {std::nullopt, "no reply from " + Endpoint(server) + " within " +
                                std::to_string(server.replyTimeoutSeconds) + " s"};
    }
    if (stopRequested && stopRequested()) return {std::nullopt, kStopped};
    pollfd waiting{socket.fd(), POLLIN, 0};
    const int ready = ::poll(&waiting, 1, int(std::min<std::chrono::milliseconds>(remaining, kStopCheckInterval).count()));
    if (ready < 0 && errno != EINTR) return {std::nullopt, SystemError("cannot wait for the reply")};
    // Nothing arrived in this slice, or a signal cut it short: go round and test the deadline and
    // the stop request again.
    if (ready <= 0) continue;

    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // Poll can report a datagram that the system then discards, for instance for a bad checksum.
    // Without MSG_DONTWAIT the read would then block past the deadline.
    const ssize_t received = ::recvfrom(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      // An unreachable port reported by the network shows up here as an error of the connected
      // socket.
      return {std::nullopt, SystemError(("no answer from " + Endpoint(server)).c_str())};
    }
    if (!SameEndpoint(from, address)) continue;  // not the server we asked: keep waiting for it
    const std::span<const std::uint8_t> reply(buffer.data(), std::size_t(received));
    // A bad reply from the right server ends the attempt instead of waiting for a better one.
    if (std::string refused = CheckSntpReply(reply); !refused.empty()) {
      return {std::nullopt, "refused the reply of " + Endpoint(server) + ": " + refused};
    }
    return {NtpToUtc(ReadTransmitTimestamp(reply)), {}};
  }
}

}  // namespace QuillmoorGames::Toskel::Utilities::detail
