// Everything the game ships under content/ loads through the engine without a Warning or an Error:
// settings assets, object files, texts, the scenes and their build list, the language files, and the
// vendor stand-ins' behaviour files. The test binary runs the game's composition root, so every type it ships is known.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/usercentrics/Usercentrics.h"
#include "platform/engine/JsonUtility.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/consent/views/DataConsentLocalizedView.h"
#include "sdk/consent/views/DetailedConsentView.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/crosspromo/AshveldUtility.h"
#include "sdk/crosspromo/models/ModuleData.h"
#include "sdk/localization/DefaultLocalizeService.h"
#include "sdk/localization/scriptables/LanguageConfig.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Root of the shipped tree. Engine paths and build-list paths are joined to it, and the first test
// takes each file's path relative to it.
const fs::path kContent = fs::path(SNIPER_SOURCE_DIR) / "content";

// Parsing runs with exceptions off, so bad JSON comes back as a discarded value and leaves here as
// nullopt. A file that can't be opened ends the same way, since empty input isn't valid JSON
// either.
std::optional<engine::Json> ParseFile(const fs::path& file) {
  std::ifstream in(file);
  engine::Json parsed = engine::Json::parse(in, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

// A resource ("Resources/Config/GameConfig.json"), loaded as what it says it is.
void LoadResource(const fs::path& file, const std::string& relative) {
  // Resource names carry neither the folder nor the extension: "Resources/Config/GameConfig.json"
  // becomes "Config/GameConfig.json", 22 characters, and cutting the last 5 leaves
  // "Config/GameConfig". The caller has already matched the "Resources/" prefix, which this line
  // relies on.
  std::string path = relative.substr(std::string("Resources/").size());
  path.erase(path.size() - file.extension().string().size());
  if (file.extension() == ".txt") {
    EXPECT_TRUE(engine::BuiltinResources::Load<engine::TextAsset>(path));
    return;
  }
  std::optional<engine::Json> document = ParseFile(file);
  // A failed ASSERT returns from this helper only; the test's loop goes on to the next file.
  ASSERT_TRUE(document) << "not valid JSON";
  // A top-level "objects" member marks an object file. Any other JSON, an array included, takes
  // the settings branch and has to pass the "type" check there.
  if (document->is_object() && document->contains("objects")) {
    EXPECT_TRUE(engine::BuiltinResources::Load<engine::ObjectFile>(path));
  } else {
    // EXPECT rather than ASSERT, so the load below is still tried and what it logs is reported as
    // well.
    EXPECT_TRUE(document->is_object() && document->contains("type")) << "a settings asset names its \"type\"";
    EXPECT_TRUE(engine::BuiltinResources::Load<engine::SettingsAsset>(path));
  }
}

// A shipped language file ("StreamingAssets/Languages/de.txt"): the localizer copies only the
// languages the language settings give a digest, and reads each line as a key and its text.
void LoadLanguageFile(const fs::path& file) {
  namespace Localization = QuillmoorGames::Localization;
  ASSERT_TRUE(file.extension() == ".txt") << "nothing in the game reads a file there";
  auto config = engine::BuiltinResources::Load<Localization::Scriptables::LanguageConfig>("Config/LanguageConfig");
  ASSERT_TRUE(config);
  // Digests are keyed by the file's stem, so "de.txt" needs an entry "de".
  EXPECT_TRUE(config->Md5Hashes.contains(file.stem().string())) << "the language settings give it no digest";
  std::ifstream in(file, std::ios::binary);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Binary mode leaves the carriage return of a CRLF line in place. It is dropped here so that
    // it can't be taken for part of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view key;
    std::string_view text;
    // Only the kind of line matters here. A key without a text fails; other kinds pass, and the
    // key and text read are not looked at.
    EXPECT_NE(Localization::DefaultLocalizeService::ReadLine(line, key, text),
              Localization::DefaultLocalizeService::LineKind::EmptyTranslation)
        << "line " << number << " has no text: " << line;
  }
}

// The cross-promotion module's list of the media it ships, read as the module reads it.
void LoadCrossPromotionCache(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QuillmoorGames::AshveldModule::Models::LocalCache cache;
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite(text, cache));
}

void LoadScene(const fs::path& file, const std::string& relative) {
  std::optional<engine::Json> document = ParseFile(file);
  ASSERT_TRUE(document) << "not valid JSON";
  // The build list sits among the scenes but isn't one, so it returns before the scene checks. Its
  // entries must name existing files, while the check further down asks that a scene file be on
  // the list; together they catch a stale entry and a forgotten scene.
  if (file.filename() == "BuildList.json") {
    for (int i = 0; i < engine::Scenes::buildListCount(); ++i) {
      EXPECT_TRUE(fs::is_regular_file(kContent / (engine::Scenes::GetScenePathByBuildIndex(i))))
          << engine::Scenes::GetScenePathByBuildIndex(i) << " is on the build list";
    }
    return;
  }
  // A developer's test scene ("TolvaneTest") is opened by its path; every other scene by the list.
  if (!file.stem().string().ends_with("Test")) {
    EXPECT_NE(engine::Scenes::GetBuildIndex(file.stem().string()), -1) << "not on the build list";
  }
  EXPECT_TRUE(engine::ObjectFile::Read(*document, relative));
}

// Every operation entry of a behaviour file, read as its stand-in reads it.
void ReadOperations(vendor::VendorName vendor, const engine::Json& behaviour, const engine::Json& at,
                    const std::string& path) {
  // The recursion ends at anything that isn't an object, so entries inside arrays are not visited.
  if (!at.is_object()) return;
  // One of these members is enough to mark an operation entry. The break reads it once even when
  // it has several of them.
  for (const char* member : {"result", "message", "delaySeconds", "thread"}) {
    if (at.contains(member)) {
      // The return value is dropped: a complaint counts through the log, which the test checks
      // after each file.
      vendor::ReadOperation(vendor, behaviour, path);
      break;
    }
  }
  for (const auto& [key, value] : at.items()) {
    // The whole behaviour is passed down unchanged and only the path grows: {"a": {"b": {"result":
    // ...}}} is read at "a/b". The root's empty path adds no leading slash.
    ReadOperations(vendor, behaviour, value, path.empty() ? key : path + "/" + key);
  }
}

void LoadVendor(const fs::path& file) {
  for (vendor::VendorName vendor :
       {vendor::kFirebase, vendor::kAdmost, vendor::kAdjust, vendor::kCorvane, vendor::kAppLovin,
        vendor::usercentrics::kUsercentrics}) {
    // The file only picks the vendor; the behaviour is then loaded by the vendor's name.
    if (file.filename() != std::string(vendor.file) + ".json") continue;
    engine::Json behaviour = vendor::LoadBehaviour(vendor);
    EXPECT_FALSE(behaviour.empty());
    ReadOperations(vendor, behaviour, behaviour, "");
    return;
  }
  ADD_FAILURE() << "no vendor stand-in reads it";
}

TEST(Content, EveryShippedFileLoadsWithoutAWarning) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  // Declared before the engine, so the capture is already there when the engine starts and is
  // destroyed after it.
  engine::LogCapture log;
  engine::ApplicationSettings settings;
  settings.contentPath = kContent.string();
  engine::Engine engine(settings);
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent)) {
    if (!entry.is_regular_file()) continue;
    // The generic form has forward slashes on any platform, which the prefix tests below need.
    const std::string relative = entry.path().lexically_relative(kContent).generic_string();
    SCOPED_TRACE(relative);
    // Marks where this file's log lines begin. With 5 lines before and 7 after, entries 5 and 6
    // are checked under this file's trace.
    const std::size_t lines = log.entries().size();
    ++files;
    if (relative.starts_with("Resources/")) {
      LoadResource(entry.path(), relative);
    } else if (relative.starts_with("Scenes/")) {
      LoadScene(entry.path(), relative);
    } else if (relative.starts_with("StreamingAssets/Languages/")) {
      LoadLanguageFile(entry.path());
    } else if (entry.path() == fs::path(QuillmoorGames::AshveldModule::AshveldUtility::LocalCacheFile())) {
      LoadCrossPromotionCache(entry.path());
    } else if (relative.starts_with("Vendor/")) {
      LoadVendor(entry.path());
    } else if (relative.starts_with("InputScripts/")) {
      std::string problem;
      EXPECT_TRUE(engine::InputScript::Load(entry.path().string(), &problem)) << problem;
    } else {
      // A file in a new folder fails here until a branch above loads it.
      ADD_FAILURE() << "nothing in the game reads a file there";
    }
    const std::vector<engine::LogEntry> entries = log.entries();
    for (std::size_t i = lines; i < entries.size(); ++i) {
      // Relies on the order of LogType: whatever sorts below Warning passes.
      EXPECT_LT(entries[i].type, engine::LogType::Warning) << entries[i].tag << ": " << entries[i].message;
    }
  }
  // Guards against an almost empty tree, where the loop would pass having checked next to nothing.
  EXPECT_GT(files, 20);
}

// `format` filled with `count` arguments by the checked formatter; the fault, or empty.
std::string FormatFault(const std::string& format, int count) {
  std::string out;
  std::string error;
  QuillmoorGames::Utilities::WithFormatArgs(
      [&](QuillmoorGames::Utilities::FormatArgs args) {
        // Four arguments are made up, but only the first `count` are handed on, so with a count of
        // 3 the format has no argument for "{3}". `count` must lie between 0 and 4. The formatted
        // text is discarded.
        QuillmoorGames::Utilities::TryAppendFormat(out, format, args.subspan(0, std::size_t(count)), error);
      },
      "a", "b", "c", "d");
  return error;
}

// The default consent popup the consent settings name: its references pass the views' own checks,
// and its texts are there in every shipped language with the placeholders the views fill.
TEST(Content, TheDefaultConsentPopupIsCompleteInEveryShippedLanguage) {
  namespace Consent = QuillmoorGames::DataUsageConsent;
  namespace Localization = QuillmoorGames::Localization;
  QuillmoorGames::Toskel::testing::FreshState fresh;
  engine::LogCapture log;
  engine::ApplicationSettings settings;
  settings.contentPath = kContent.string();
  engine::Engine engine(settings);

  std::shared_ptr<Consent::DataUsageConsentConfig> config = Consent::DataUsageConsentManager::Config();
  ASSERT_TRUE(config);
  std::shared_ptr<engine::ObjectFile> popupTemplate = config->DefaultPopupTemplate.get();
  ASSERT_TRUE(popupTemplate) << config->DefaultPopupTemplate.path();
  engine::SceneObject popup = engine::Instantiate(*popupTemplate);
  ASSERT_TRUE(popup);
  EXPECT_NE(popup.FindComponent<Consent::ConsentPromptViewBase>(), nullptr) << "the module finds the view at the root";
  auto* detailed = popup.FindComponent<Consent::DetailedConsentView>();
  auto* localized = popup.FindComponent<Consent::DataConsentLocalizedView>();
  ASSERT_NE(detailed, nullptr);
  ASSERT_NE(localized, nullptr);
  // Called by hand, before the log is read, so that warnings from the views' checks are among the
  // lines examined below.
  detailed->OnValidate();
  localized->OnValidate();
  EXPECT_FALSE(localized->ValidationError().has_value());
  // Covers the log from the engine's start, not just the lines of the popup.
  for (const engine::LogEntry& entry : log.entries()) {
    EXPECT_LT(entry.type, engine::LogType::Warning) << entry.tag << ": " << entry.message;
  }
  // Compares pointers: an equal copy of the store would fail.
  EXPECT_EQ(localized->dataStore.get(), config->LocalizationDataStore.get()) << "one store of the popup's texts";

  auto languages = engine::BuiltinResources::Load<Localization::Scriptables::LanguageConfig>("Config/LanguageConfig");
  ASSERT_TRUE(languages);
  ASSERT_TRUE(localized->dataStore);
  const Localization::Scriptables::LocalizedTexts texts = localized->dataStore.get()->Data;
  // Matches the eight keys listed below, so a text added to the store fails until the list and
  // this number follow.
  EXPECT_EQ(texts.size(), 8u);
  for (const auto& [code, digest] : languages->Md5Hashes) {
    SCOPED_TRACE(code);
    // A missing key or language gives an empty string, so it shows up as a failed expectation
    // instead of an exception from at().
    auto text = [&](const std::string& key) {
      auto entry = texts.find(key);
      if (entry == texts.end() || !entry->second.contains(code)) return std::string();
      return entry->second.at(code);
    };
    for (const char* key : {"ThanksForDownloading", "NativeConsentParagraph", "DataConsentParagraph", "DataConsentCheck",
                            "DataConsentCheckPP", "DataConsentCheckToS", "ConfirmAndPlay", "OK"}) {
      EXPECT_FALSE(text(key).empty()) << key;
    }
    EXPECT_NE(text("ThanksForDownloading").find("{0}"), std::string::npos) << "the product's name";
    // Product, privacy link, terms link; then privacy link, terms link, company, age.
    const std::string native = text("NativeConsentParagraph");
    // Both texts are joined before formatting, so their placeholders share one numbering and a
    // link may stand in either.
    const std::string classic = text("DataConsentParagraph") + "\n\n" + text("DataConsentCheck");
    EXPECT_EQ(FormatFault(native, 3), "");
    EXPECT_EQ(FormatFault(classic, 4), "");
    // The format check looks for faulty placeholders; these lines make sure the links are there at
    // all. The product takes "{0}" in the native text, which moves its links to "{1}" and "{2}".
    for (const char* link : {"{1}", "{2}"}) EXPECT_NE(native.find(link), std::string::npos) << link;
    for (const char* link : {"{0}", "{1}"}) EXPECT_NE(classic.find(link), std::string::npos) << link;
  }
}

}  // namespace
}  // namespace app
