#pragma once
// The localization tests' set-up: a content folder and a persistent-data folder of their own in a
// temporary folder (so the language copies and the stored preferences are the test's), written
// before the engine starts on them: the locales below, a LanguageConfig whose MD5 table matches
// the language files written, and those files.
//
//   locales   en English, de German, fr French (switched off), zh, zh-TW, ar, ur, he (all offered)
//   files     every locale's "<code>.txt"; en and de with the keys below, the others "Title = <code>"
//
// Restart() begins a new run over the same folders (a fresh SDK and engine, the saved preferences
// and copies kept), as a second start of the game would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/os/Phone.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/localization/DefaultLocalizeService.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/models/LocalizationUtility.h"
#include "sdk/localization/utility/DataUtility.h"

namespace QuillmoorGames::Localization::testing {

using Toskel::testing::Error;
using Toskel::testing::Info;
using Toskel::testing::Line;
using Toskel::testing::LinesOf;
using Toskel::testing::Warn;

inline constexpr const char* kEnglish =
    "Title = Hello\n"
    "Greeting = Hello {0} and {1}\n"
    "Broken = Hello {5}\n"
    "OnlyEnglish = English only\n"
    "Flag = Sprites/FlagEn\n";
inline constexpr const char* kGerman =
    "Title = Hallo\n"
    "Greeting = Hallo {0} und {1}\n"
    "Broken = Hallo {5}\n"
    "Flag = Sprites/Missing\n";

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The temporary folders; made before the engine, removed after it.
class LocalizationFolders {
 public:
  LocalizationFolders() {
    char pattern[] = "/tmp/localization_test_XXXXXX";
    root = mkdtemp(pattern);
    content = root / "content";
    data = root / "data";
    std::filesystem::create_directories(data);
    struct LocaleRow {
      const char* code;
      const char* name;
      bool offered;
    };
    const LocaleRow rows[] = {{"en", "English", true}, {"de", "German", true},  {"fr", "French", false},
                              {"zh", "Chinese (Simplified)", true}, {"zh-TW", "Chinese (Traditional)", true},
                              {"ar", "Arabic", true},  {"ur", "Urdu", true},    {"he", "Hebrew", true}};
    std::string locales;
    std::string switches;
    std::string hashes;
    for (const LocaleRow& row : rows) {
      const std::string code = row.code;
      WriteFile(content / "Resources/Locales" / (code + ".json"),
                std::string("{\"code\": \"") + row.code + "\", \"name\": \"" + row.name + "\", \"nativeName\": \"\"}");
      const std::string text = code == "en" ? kEnglish : code == "de" ? kGerman : "Title = " + code + "\n";
      WriteFile(ShippedFile(code), text);
      const std::string separator = locales.empty() ? "" : ", ";
      locales += separator + "\"Locales/" + code + "\"";
      switches += separator + "\"" + row.name + "\": " + (row.offered ? "true" : "false");
      hashes += separator + "\"" + code + "\": \"" + Utility::DataUtility::Md5(ShippedFile(code).string()) + "\"";
    }
    WriteFile(content / "Resources/Config/LanguageConfig.json",
              "{\"locales\": [" + locales + "], \"ActiveLocaleSettings\": {" + switches + "}, \"Md5Hashes\": {" +
                  hashes + "}, \"DefaultLanguageCode\": \"en\"}");
    WriteFile(content / "Resources/Sprites/FlagEn.json", "{}");
  }
  ~LocalizationFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::filesystem::path ShippedFile(const std::string& code) const {
    return content / "StreamingAssets/Languages" / (code + ".txt");
  }
  std::filesystem::path CopyOf(const std::string& code) const { return data / "Languages" / (code + ".txt"); }

  std::filesystem::path root;
  std::filesystem::path content;
  std::filesystem::path data;
};

class LocalizationFixture : public ::testing::Test, protected LocalizationFolders {
 protected:
  LocalizationFixture() { Begin(); }

  // Another start of the game over the same folders; the last run's preferences are saved first.
  void Restart() {
    engine::StoredPreferences::Current().Save();
    run.reset();
    Begin();
  }

  engine::Engine& engine() { return run->engine; }
  engine::LogCapture& capture() { return run->capture; }
  engine::StoredPreferences& prefs() { return engine::StoredPreferences::Current(); }
  std::shared_ptr<Scriptables::LanguageConfig> config() { return Pellinor::Config(); }
  os::Phone& phone() { return os::Phone::Current(); }
  std::vector<Line> PellinorLines() { return LinesOf(capture(), "[Pellinor]"); }
  std::vector<Line> ServiceLines() { return LinesOf(capture(), "DefaultLocalizeService"); }

  // The load-time hook's start: the language-file service registered, the singleton started.
  Pellinor* Start() {
    Pellinor::InjectDefault();
    return Pellinor::Instance();
  }
  std::shared_ptr<DefaultLocalizeService> Service() {
    return std::dynamic_pointer_cast<DefaultLocalizeService>(Pellinor::MainService());
  }

  std::unique_ptr<Toskel::testing::SdkRun> run;

 private:
  void Begin() {
    run = std::make_unique<Toskel::testing::SdkRun>(
        Toskel::testing::TestApplication(content.string(), {}, data.string()));
  }
};

}  // namespace QuillmoorGames::Localization::testing
