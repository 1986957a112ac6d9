/*
 * Tests the SNTP client from the bytes up: the request packet, the checks a reply must pass, the
 * conversion of NTP timestamps to UTC, and whole exchanges over UDP. The first tests feed
 * hand-made byte vectors and timestamps to the helper functions. The later ones call
 * QueryTimeServer() against an SntpResponder on the local machine, which can answer well, badly or
 * not at all. An answer carries either a time or a failure text, and the tests compare that text
 * because it tells the reasons apart.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "sdk/core/tests/SntpResponder.h"
#include "sdk/core/utilities/detail/Sntp.h"

namespace QuillmoorGames::Toskel::Utilities::detail {
namespace {

using namespace std::chrono;
using testing::SntpResponder;

// 2024-01-01 00:00:00 UTC in NTP seconds.
constexpr std::uint32_t kNewYear2024 = 0xE93C'7F00u;

// Builds the smallest reply that passes the checks when the time is not zero. The transmit
// timestamp is big-endian: seconds in bytes 40 to 43, fraction in bytes 44 to 47. For i = 0 the
// shift is 24, so 0xE93C7F00 is written as E9, 3C, 7F, 00.
std::vector<std::uint8_t> ServerReply(std::uint32_t seconds, std::uint32_t fraction) {
  std::vector<std::uint8_t> reply(48, 0);
  reply[0] = 0x24;  // leap indicator 0, version 4, mode 4
  reply[1] = 1;
  for (int i = 0; i < 4; ++i) {
    reply[40 + i] = std::uint8_t(seconds >> (24 - 8 * i));
    reply[44 + i] = std::uint8_t(fraction >> (24 - 8 * i));
  }
  return reply;
}

TEST(Sntp, TheRequestIsAVersion3ClientHeaderAndZeros) {
  const SntpPacket request = MakeSntpRequest();
  // 0x1B is 00 011 011 in binary: leap indicator 0, version 3, mode 3 for a client.
  EXPECT_EQ(request[0], 0x1B);
  for (std::size_t i = 1; i < request.size(); ++i) EXPECT_EQ(request[i], 0) << "byte " << i;
}

TEST(Sntp, AReplyMustBeAWholeServerReplyWithATime) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> reply;
    std::string refusal;  // empty: accepted
  };
  // Changes one byte of a reply that would otherwise pass, so a refusal can be put down to that
  // byte alone.
  auto with = [](std::size_t at, std::uint8_t value) {
    auto reply = ServerReply(kNewYear2024, 0);
    reply[at] = value;
    return reply;
  };
  auto good = ServerReply(kNewYear2024, 0);
  auto longer = good;
  longer.resize(68, 0);  // an extension field or a key id and digest after the header
  // The mode is the low three bits of byte 0, so 0x1B gives 3 and 0x25 gives 5. The stratum is
  // tested at both ends, with 15 accepted and 0 and 16 refused. A timestamp counts as missing only
  // when both halves are zero, so a lone fraction of 1 passes.
  const std::vector<Case> cases = {
      {"a server reply", good, ""},
      {"a longer reply", longer, ""},
      {"47 bytes", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "the reply has 47 bytes, fewer than 48"},
      {"empty", {}, "the reply has 0 bytes, fewer than 48"},
      {"client mode (an echo of the request)", with(0, 0x1B), "the reply is in mode 3, not server mode"},
      {"broadcast mode", with(0, 0x25), "the reply is in mode 5, not server mode"},
      {"stratum 0 (kiss of death)", with(1, 0), "the reply has stratum 0, outside 1 to 15"},
      {"stratum 16 (unsynchronised)", with(1, 16), "the reply has stratum 16, outside 1 to 15"},
      {"stratum 15", with(1, 15), ""},
      {"no transmit timestamp", ServerReply(0, 0), "the reply has no transmit timestamp"},
      {"only a fraction", ServerReply(0, 1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckSntpReply(c.reply), c.refusal);
  }
}

TEST(Sntp, TimestampsBecomeUtcAcrossThe2036Rollover) {
  struct Case {
    const char* name;
    std::uint32_t seconds;
    std::uint32_t fraction;
    system_clock::time_point expected;
  };
  const sys_days newYear2024 = year(2024) / January / 1;
  // The 32-bit seconds count from 1900 and wrap after 4,294,967,296 seconds, at 06:28:16 on this
  // day. The expected values on both sides of the wrap are built from it.
  const sys_days rollover = year(2036) / February / 7;
  // The top bit of the seconds picks the era: 0x80000000 and above count from 1900, anything lower
  // from the wrap in 2036. The fraction is in units of 1/2^32 second and is cut down to
  // milliseconds, so 0x80000000 gives 500 ms and 0xFFFFFFFF gives 999 ms, not a full second.
  const std::vector<Case> cases = {
      {"2024-01-01", kNewYear2024, 0, newYear2024},
      {"half a second", kNewYear2024, 0x8000'0000u, newYear2024 + 500ms},
      {"the largest fraction truncates to 999 ms", kNewYear2024, 0xFFFF'FFFFu, newYear2024 + 999ms},
      {"the smallest fraction adds nothing", kNewYear2024, 1, newYear2024},
      {"the last second of era 0", 0xFFFF'FFFFu, 0, rollover + 6h + 28min + 15s},
      {"the first second of era 1", 0, 0, rollover + 6h + 28min + 16s},
      {"a time in era 1", 0x0100'0000u, 0, rollover + 6h + 28min + 16s + seconds(0x0100'0000)},
      {"the earliest time of era 0 read as such (1968)", 0x8000'0000u, 0,
       sys_days(year(1900) / January / 1) + seconds(0x8000'0000u)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NtpToUtc({c.seconds, c.fraction}), c.expected);
  }
}

// The time limits are short because the cases without a usable reply have to wait for one to run
// out.
TimeServer Loopback(std::uint16_t port) { return TimeServer{"127.0.0.1", port, 2.0, 0.3}; }

TEST(Sntp, AGoodReplyFromTheServerGivesItsTransmitTime) {
  // The fraction 0x40000000 is a quarter of 2^32, which is the 250 ms expected below.
  SntpResponder responder(SntpResponder::Reply::Good, kNewYear2024, 0x4000'0000u);
  // Uses a host name instead of an address, so the name lookup is part of the exchange as well.
  const SntpAnswer answer = QueryTimeServer({"localhost", responder.port(), 2.0, 2.0});
  ASSERT_TRUE(answer.time) << answer.failure;
  EXPECT_EQ(*answer.time, sys_days(year(2024) / January / 1) + 250ms);
  EXPECT_EQ(responder.requestCount(), 1);
  const SntpPacket request = MakeSntpRequest();
  EXPECT_EQ(responder.lastRequest(), std::vector<std::uint8_t>(request.begin(), request.end()));
}

TEST(Sntp, ABadOrMissingReplyGivesNoTime) {
  struct Case {
    const char* name;
    SntpResponder::Reply reply;
    std::string failure;
  };
  // A datagram from a different port is not taken as the server's answer, so that case ends like
  // silence and not with a complaint about the content.
  const std::vector<Case> cases = {
      {"short", SntpResponder::Reply::Short, "the reply has 47 bytes, fewer than 48"},
      {"zero timestamp", SntpResponder::Reply::ZeroTimestamp, "the reply has no transmit timestamp"},
      {"wrong mode", SntpResponder::Reply::WrongMode, "the reply is in mode 3, not server mode"},
      {"stratum 0", SntpResponder::Reply::ZeroStratum, "the reply has stratum 0, outside 1 to 15"},
      {"from another port", SntpResponder::Reply::FromOtherPort, "no reply from 127.0.0.1:"},
      {"no reply", SntpResponder::Reply::None, "no reply from 127.0.0.1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SntpResponder responder(c.reply);
    const SntpAnswer answer = QueryTimeServer(Loopback(responder.port()));
    EXPECT_FALSE(answer.time);
    // Searches for a part of the text because the silent cases end in a port number that differs
    // from run to run.
    EXPECT_NE(answer.failure.find(c.failure), std::string::npos) << answer.failure;
    // One request per query: a bad or missing reply does not make the client send again.
    EXPECT_EQ(responder.requestCount(), 1);
  }
}

TEST(Sntp, NobodyListeningOrNoSuchHostFailsWithoutWaitingForever) {
  std::uint16_t closedPort;
  {
    // Takes a port and gives it back at the end of the block, which yields a port number that
    // nobody should be listening on.
    SntpResponder gone(SntpResponder::Reply::None);
    closedPort = gone.port();
  }
  const SntpAnswer refused = QueryTimeServer({"127.0.0.1", closedPort, 2.0, 5.0});
  EXPECT_FALSE(refused.time);
  EXPECT_NE(refused.failure.find("127.0.0.1:" + std::to_string(closedPort)), std::string::npos) << refused.failure;

  // A reserved name never resolves: it fails at once or when the lookup's time is up.
  const SntpAnswer unknown = QueryTimeServer({"time.invalid", 123, 1.0, 1.0});
  EXPECT_FALSE(unknown.time);
  EXPECT_NE(unknown.failure.find("time.invalid"), std::string::npos) << unknown.failure;
}

TEST(Sntp, AnExchangeAskedToStopGivesUpInsteadOfWaitingItsTimeOut) {
  SntpResponder silent(SntpResponder::Reply::None);
  // The stop check says yes from the start, while both time limits are a minute. The failure text
  // shows that the exchange ended because of the check and not because a limit ran out.
  const SntpAnswer answer = QueryTimeServer({"127.0.0.1", silent.port(), 60.0, 60.0}, [] { return true; });
  EXPECT_FALSE(answer.time);
  EXPECT_EQ(answer.failure, "stopped before the time server answered");
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Utilities::detail
