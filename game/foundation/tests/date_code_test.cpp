#include "game/foundation/DateCode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using Models::CivilTime;
using Models::DateCode;
using Models::DateKind;
using Models::DateValue;

// Runs the test in a zone with daylight-saving time (central Europe: +1, +2 from the last Sunday of
// March 01:00 UTC to the last Sunday of October 01:00 UTC), then puts the zone back.
class DateCodeTest : public ::testing::Test {
 protected:
  DateCodeTest() {
    if (const char* zone = std::getenv("TZ")) previous_ = zone;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  ~DateCodeTest() override {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static DateCode::TimePoint Instant(const CivilTime& utc) {
    const std::int64_t ticks = *DateCode::TicksOf(utc) - DateCode::kUnixEpochTicks;
    return DateCode::TimePoint(std::chrono::duration_cast<DateCode::TimePoint::duration>(
        std::chrono::nanoseconds(ticks * 100)));
  }

 private:
  std::optional<std::string> previous_;
};

TEST_F(DateCodeTest, EachKindEncodesAndDecodes) {
  // 2024-01-15 10:30:00 is 638409114000000000 ticks (Unix time 1705314600).
  const CivilTime winter{2024, 1, 15, 10, 30, 0};
  const std::int64_t winterTicks = 638'409'114'000'000'000;
  ASSERT_EQ(DateCode::TicksOf(winter), winterTicks);

  struct Case {
    const char* name;
    std::string code;
    std::string expectedText;  // the stored text, digits with a sign
    DateValue decoded;
  };
  const std::vector<Case> cases = {
      {"kind 0: explicit values, kept as they are", *DateCode::Unspecified(winter), std::to_string(winterTicks),
       {winterTicks, DateKind::Unspecified}},
      {"kind 1: universal time", DateCode::Utc(Instant(winter)),
       std::to_string(winterTicks | (std::int64_t{1} << 62)), {winterTicks, DateKind::Utc}},
      // Local: the universal ticks with bit 63 set (so negative); read back as local wall time, +1 h.
      {"kind 2: local time", DateCode::Local(Instant(winter)),
       std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(winterTicks) | (std::uint64_t{1} << 63))),
       {winterTicks + 3600 * DateCode::kTicksPerSecond, DateKind::Local}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.code, test.expectedText);
    EXPECT_EQ(DateCode::Decode(test.code), test.decoded);
  }
  EXPECT_EQ(DateCode::Decode(DateCode::Local(Instant(winter)))->Civil(), (CivilTime{2024, 1, 15, 11, 30, 0}));
}

TEST_F(DateCodeTest, ALocalDateKeepsItsInstantAcrossADaylightSavingChange) {
  // 2024-03-31 00:30 UTC is 01:30 local (winter time); an hour later, 01:30 UTC, clocks read 03:30.
  const std::string beforeChange = DateCode::Local(Instant({2024, 3, 31, 0, 30, 0}));
  const std::string afterChange = DateCode::Local(Instant({2024, 3, 31, 1, 30, 0}));
  EXPECT_EQ(DateCode::Decode(beforeChange)->Civil(), (CivilTime{2024, 3, 31, 1, 30, 0}));
  EXPECT_EQ(DateCode::Decode(afterChange)->Civil(), (CivilTime{2024, 3, 31, 3, 30, 0}));
  // The codes themselves are an hour of universal time apart.
  EXPECT_EQ(std::stoll(afterChange) - std::stoll(beforeChange), 3600 * DateCode::kTicksPerSecond);
}

TEST_F(DateCodeTest, NeverSetAndDamagedTextsReadAsNone) {
  const std::vector<std::string> texts = {
      "",                       // never set
      "yesterday", "12ab", " 5", "5 ", "1.5", "+",  // not a whole number
      "99999999999999999999",   // beyond 64 bits
      "3155378976000000000",    // one tick past 9999-12-31
      std::to_string(std::int64_t{1} << 62 | 3'155'378'976'000'000'000),  // the same as universal time
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateCode::Decode(text), std::nullopt);
  }
  EXPECT_EQ(DateCode::Unspecified({2023, 2, 29, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(DateCode::Unspecified({10000, 1, 1, 0, 0, 0}), std::nullopt);
}

}  // namespace
