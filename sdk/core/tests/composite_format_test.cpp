/*
 * Pins the text that the composite formatter writes, with tables of formats and expected results.
 * The first table covers how values and format specs are written. The other two feed faulty
 * formats to both entry points: Format copies a bad placeholder into its output and goes on, while
 * TryAppendFormat returns false and describes the fault with its position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sdk/core/contracts/InitializationResult.h"
#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::Utilities {
namespace {

TEST(CompositeFormat, NumbersAndTextsComeOutAsTheInvariantCultureWritesThem) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // Each text is formatted while the table is built, so the loop only compares. Floating-point
  // values get the fewest digits that read back the same: 0.1 stays short, while 0.1 + 0.2 needs
  // seventeen digits. The exponent form depends on the type: 1e14 is still plain as a double and
  // 1e15 is not, while a float already switches at 1e7.
  const Case cases[] = {
      {Format("{0}", 3), "3"},
      {Format("{0}", -42L), "-42"},
      {Format("{0}", 18446744073709551615ULL), "18446744073709551615"},
      {Format("{0}", std::numeric_limits<long long>::min()), "-9223372036854775808"},
      {Format("{0}", 1.5), "1.5"},
      {Format("{0}", 0.1), "0.1"},
      {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
      {Format("{0}", 1e14), "100000000000000"},
      {Format("{0}", 1e15), "1E+15"},
      {Format("{0}", 1.2345e-5), "1.2345E-05"},
      {Format("{0}", 0.0001), "0.0001"},
      {Format("{0}", -0.0), "-0"},
      {Format("{0}", 250.0), "250"},
      {Format("{0}", 0.1f), "0.1"},
      {Format("{0}", 1234567.0f), "1234567"},
      {Format("{0}", 1e7f), "1E+07"},
      {Format("{0}", nan), "NaN"},
      {Format("{0} {1}", infinity, -infinity), "Infinity -Infinity"},
      {Format("{0} {1}", true, false), "True False"},
      {Format("{0}{1}", 'x', static_cast<const char*>(nullptr)), "x"},
      {Format("{0:D2}:{1:D2}:{2:D2}", 5, 12, 7), "05:12:07"},
      {Format("{0:D3}", -5), "-005"},
      {Format("{0:n0}", 1234567), "1,234,567"},
      {Format("{0:N2}", 1234.5), "1,234.50"},
      {Format("{0:n0}", -999), "-999"},
      {Format("{0:F1}", 2.25), "2.2"},  // exact binary value 2.25 rounds to even
      {Format("{0:F}", 3), "3.00"},
      {Format("{0:X4} {0:x}", 255), "00FF ff"},
      {Format("{1:0.00}", "unused", 0.5), "0.50"},
      {Format("{0:0.##}", 2.5), "2.5"},
      {Format("{0:#.##}", 0.25), ".25"},
      {Format("{0:G}", 2.5), "2.5"},
      {Format("[{0,5}] [{0,-5}]", 42), "[   42] [42   ]"},
      {Format("{0:Q}", 7), "7"},  // an unknown spec writes the plain form
      {Format("{0}", Toskel::InitializationResult::FailedToInitialize), "FailedToInitialize"},
      {Format("{0}", Toskel::FailureReason::NoInternet), "NoInternet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(CompositeFormat, BracesAndBadPlaceholdersNeverFailTheCaller) {
  struct Case {
    const char* format;
    const char* expected;
  };
  // The only argument is 1, so {1} has nothing to stand for and is copied as it is. A doubled
  // brace comes out as a single one.
  const Case cases[] = {
      {"{{0}} is {0}", "{0} is 1"},
      {"{1} missing", "{1} missing"},
      {"open {0", "open {0"},
      {"{x}", "{x}"},
      {"{0:D2", "{0:D2"},
      {"lone } brace", "lone } brace"},
      {"{}", "{}"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Format(c.format, 1), c.expected);
  }
}

TEST(CompositeFormat, TheCheckedFormReportsWhatTheForgivingFormCopies) {
  struct Case {
    const char* format;
    const char* expected;  // nullptr: a fault
    // Compared in successful cases too, so success must leave the error text empty.
    const char* error = "";
  };
  // The arguments are 1 and "two". A positive width pads on the left and a negative one on the
  // right, so {0,4} gives three spaces and 1, and {1,-4} gives "two" and one space. Positions
  // count from zero: the brace in "open {0" is at 5.
  const Case cases[] = {
      {"{{0}} is {0} of {1}", "{0} is 1 of two"},
      {"{0,4}|{1,-4}|", "   1|two |"},
      {"{2} missing", nullptr, "The placeholder {2} at position 0 has no argument (2 given)."},
      {"open {0", nullptr, "A malformed placeholder at position 5."},
      {"{x}", nullptr, "A malformed placeholder at position 0."},
      {"{}", nullptr, "A malformed placeholder at position 0."},
      {"lone } brace", nullptr, "A '}' without its '{' at position 5."},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string out;
    std::string error;
    const bool formatted = WithFormatArgs(
        [&](FormatArgs args) { return TryAppendFormat(out, c.format, args, error); }, 1, std::string("two"));
    EXPECT_EQ(formatted, c.expected != nullptr);
    // After a fault only the result and the error text are checked; what out then holds is left
    // open.
    if (c.expected) {
      EXPECT_EQ(out, c.expected);
    }
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace QuillmoorGames::Utilities
