/*
 * Checks how version text is parsed, printed back and ordered. One table pairs each input with its
 * printed form or with no value, the other pairs an older version with a newer one. Both run row
 * by row under a trace that names the row in a failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sdk/startup/gravish/VersionNumber.h"

namespace QuillmoorGames::GravishModule {
namespace {

TEST(VersionNumber, ReadsTwoToFourNumbersAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::string> read;  // none: not a version
  };
  // The accepted rows stop at 2147483647, the largest signed 32-bit value; one more must be
  // refused, not wrapped.
  const std::vector<Case> cases = {
      {"1.4", "1.4"},
      {"1.4.0", "1.4.0"},
      {"2.0.1.7", "2.0.1.7"},
      {"01.004", "1.4"},
      {" 1.4.2\n", "1.4.2"},  // typed by hand into the remote settings
      {"2147483647.0", "2147483647.0"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..4", std::nullopt},
      {"1.4.", std::nullopt},
      {".1.4", std::nullopt},
      {"1.4-beta", std::nullopt},
      {"v1.4", std::nullopt},
      {"-1.4", std::nullopt},
      {"+1.4", std::nullopt},
      {"1. 4", std::nullopt},
      {"1,4", std::nullopt},
      {"2147483648.0", std::nullopt},
      {"99999999999999999999.1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    std::optional<VersionNumber> version = VersionNumber::Parse(c.text);
    // ASSERT leaves the test on a mismatch, so c.read is dereferenced below only when it holds a
    // value.
    ASSERT_EQ(version.has_value(), c.read.has_value());
    if (version) {
      EXPECT_EQ(version->ToString(), *c.read);
    }
  }
}

TEST(VersionNumber, ComparesComponentByComponentWithAMissingOneBelowZero) {
  struct Case {
    const char* older;
    const char* newer;
  };
  const std::vector<Case> cases = {
      {"1.9", "1.10"},      // numbers, not text
      {"1.4", "1.4.0"},     // a missing component ranks below 0
      {"1.2.0", "1.2.0.0"},
      {"1.4.9", "1.5"},
      {"0.99.99.99", "1.0"},
      {"1.2", "1.2.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.older) + " < " + c.newer);
    // Dereferenced without a check, so rows here must hold text that Parse accepts.
    VersionNumber older = *VersionNumber::Parse(c.older);
    VersionNumber newer = *VersionNumber::Parse(c.newer);
    EXPECT_LT(older, newer);
    EXPECT_GT(newer, older);
    EXPECT_NE(older, newer);
  }
  EXPECT_EQ(*VersionNumber::Parse("1.04"), *VersionNumber::Parse("1.4"));
  // Index 2 is the third number; -1 < 0 is what puts "1.4" before "1.4.0".
  EXPECT_EQ(VersionNumber::Parse("1.4")->component(2), -1);
}

}  // namespace
}  // namespace QuillmoorGames::GravishModule
