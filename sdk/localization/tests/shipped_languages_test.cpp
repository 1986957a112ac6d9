// What the game ships for localization: every offered language has its file and digest, every
// line of a file holds " = ", and each digest is its file's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/core/testing/SdkRun.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/models/LocalizationUtility.h"
#include "sdk/localization/utility/DataUtility.h"

namespace QuillmoorGames::Localization {
namespace {

// The application name "content" is handed to the fixture's test setup, and the test below reads
// its config through Pellinor.
class ShippedLanguages : public Toskel::testing::SdkFixture {
 protected:
  ShippedLanguages() : SdkFixture(Toskel::testing::TestApplication("content")) {}
};

TEST_F(ShippedLanguages, EveryOfferedLanguageShipsAFileOfKeyedLinesWithItsDigest) {
  std::shared_ptr<Scriptables::LanguageConfig> config = Pellinor::Config();
  // An assertion rather than an expectation, because the next lines dereference the config and
  // must not run without one.
  ASSERT_NE(config, nullptr);
  EXPECT_GE(config->ActiveLocales().size(), 2u);
  EXPECT_TRUE(config->IsActiveCode(config->DefaultLanguageCode));
  for (const auto& locale : config->ActiveLocales()) {
    SCOPED_TRACE(locale->code());
    EXPECT_TRUE(config->Md5Hashes.contains(locale->code()));
  }
  // Goes through the digests, not the offered locales, so the file of a language that has a digest
  // but is not offered is checked too.
  for (const auto& [code, digest] : config->Md5Hashes) {
    SCOPED_TRACE(code);
    const std::string path = Models::LocalizationUtility::LocalLanguageFilePath(code);
    EXPECT_EQ(Utility::DataUtility::Md5(path), digest) << "the digest in LanguageConfig is not the file's";
    std::ifstream file(path);
    std::string line;
    int number = 0;
    // A file that can't be opened gives no lines, as an empty one does, so the count stays 0 and
    // the check after the loop fails. A blank line fails here as well, for want of " = ".
    while (std::getline(file, line)) {
      ++number;
      EXPECT_NE(line.find(" = "), std::string::npos) << path << ":" << number << " has no \" = \": " << line;
    }
    EXPECT_GT(number, 0);
  }
}

}  // namespace
}  // namespace QuillmoorGames::Localization
