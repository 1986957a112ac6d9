/*
 * Runs a table of UTF-8 texts through the upper-casing and compares the results, including texts
 * that grow, are empty or hold a broken byte.
 */
#include <gtest/gtest.h>

#include "platform/localization/TextCase.h"

namespace engine::localization {
namespace {

TEST(TextCase, UpperCasesByUnicodeRulesWithoutTheLanguagesOwn) {
  struct Case {
    const char* name;
    const char* text;
    const char* upper;
  };
  // The broken-byte text is written as two literals because a hex escape takes in the hex digits
  // that follow it, and "b" is one.
  const Case cases[] = {
      {"ASCII", "Sniper Rifle 7", "SNIPER RIFLE 7"},
      {"Turkish letters; i takes no dot", "keskin nişancı çelik ğüö", "KESKIN NIŞANCI ÇELIK ĞÜÖ"},
      {"a full mapping that grows the text", "straße", "STRASSE"},
      {"Cyrillic and Greek", "снайпер σφαίρα", "СНАЙПЕР ΣΦΑΊΡΑ"},
      {"no letters", "  12 - 3 ", "  12 - 3 "},
      {"empty", "", ""},
      {"a broken byte", "a\xFF" "b", "A\xEF\xBF\xBD" "B"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ToUpperInvariant(test.text), test.upper);
  }
}

}  // namespace
}  // namespace engine::localization
