// What localized texts cost the main thread: Pellinor.Get of a present key, GetFormatted with two
// arguments, and a language change that loads a 1,000-line language file (its copy present) and
// refreshes 20 enabled views. The content (two locales, their files and digests) is written to a
// temporary folder first.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/SingletonRegistry.h"
#include "sdk/localization/LocalizedView.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/utility/DataUtility.h"

namespace {

using QuillmoorGames::Localization::LocalizedView;
using QuillmoorGames::Localization::Pellinor;

// Missing parent folders are created first, because opening an output stream does not create them.
// The stream is a temporary, so the file is flushed and closed when the statement ends, and a
// caller can read it back straight away.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Two languages of 1,000 texts each ("Key0" .. "Key999", "Greeting" with two arguments).
struct Content {
  Content() {
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array, not a pointer
    // to a literal. Each Content gets a folder of its own.
    char pattern[] = "/tmp/localization_bench_XXXXXX";
    root = mkdtemp(pattern);
    std::string hashes;
    for (const char* code : {"en", "de"}) {
      std::string lines = std::string("Greeting = ") + code + " {0} and {1}\n";
      // For i = 37 the English file gets the line "Key37 = en text number 37". With the greeting,
      // the 999 keys make 1,000 lines.
      for (int i = 0; i < 999; ++i) lines += "Key" + std::to_string(i) + " = " + code + " text number " + std::to_string(i) + "\n";
      const auto file = root / "content/StreamingAssets/Languages" / (std::string(code) + ".txt");
      WriteFile(file, lines);
      WriteFile(root / "content/Resources/Locales" / (std::string(code) + ".json"),
                std::string("{\"code\": \"") + code + "\", \"name\": \"" + code + "\", \"nativeName\": \"\"}");
      // The digest is computed from the file on disk, so this must follow the WriteFile of the
      // language file. Entries after the first are preceded by a comma to keep the JSON object
      // valid.
      hashes += std::string(hashes.empty() ? "" : ", ") + "\"" + code + "\": \"" +
                QuillmoorGames::Localization::Utility::DataUtility::Md5(file.string()) + "\"";
    }
    WriteFile(root / "content/Resources/Config/LanguageConfig.json",
              "{\"locales\": [\"Locales/en\", \"Locales/de\"], \"ActiveLocaleSettings\": {\"en\": true, \"de\": true}, "
              "\"Md5Hashes\": {" + hashes + "}, \"DefaultLanguageCode\": \"en\"}");
    std::filesystem::create_directories(root / "data");
  }
  ~Content() { std::filesystem::remove_all(root); }

  engine::ApplicationSettings Application() const {
    engine::ApplicationSettings settings;
    settings.contentPath = (root / "content").string();
    settings.dataPath = (root / "data").string();
    return settings;
  }

  std::filesystem::path root;
};

// The module started in English, the copies of both languages made.
struct Started {
  // The engine's settings come from content, so content must stay declared before engine.
  // Destruction then runs in reverse, and the folder is removed only after the engine is gone.
  Started() : engine(content.Application()) {
    engine::Log::SetConsoleEnabled(false);
    // Singletons outlive a single benchmark run, so the registry is reset on both sides: here
    // before the module is injected, and in the destructor while the engine still exists.
    QuillmoorGames::Toskel::SingletonRegistry::Reset();
    Pellinor::InjectDefault();
    // German goes first so that the run ends in English, which the benchmarks' checks and the
    // first language switch rely on.
    Pellinor::InvokeLanguageChange("de");
    Pellinor::InvokeLanguageChange("en");
  }
  ~Started() { QuillmoorGames::Toskel::SingletonRegistry::Reset(); }

  Content content;
  engine::Engine engine;
};

void BM_PellinorGetOfAPresentKey(benchmark::State& state) {
  Started started;
  // After SkipWithError the loop below runs no iterations, so a failed load is reported as an
  // error instead of timing the lookup of a missing key.
  if (Pellinor::Get("Key500", "") != "en text number 500") state.SkipWithError("the texts did not load");
  for (auto _ : state) benchmark::DoNotOptimize(Pellinor::Get("Key500", "missing"));
}
BENCHMARK(BM_PellinorGetOfAPresentKey);

void BM_PellinorGetFormattedWithTwoArguments(benchmark::State& state) {
  Started started;
  if (Pellinor::GetFormatted("Greeting", "Ann", "Bo", "") != "en Ann and Bo") state.SkipWithError("no greeting");
  for (auto _ : state) benchmark::DoNotOptimize(Pellinor::GetFormatted("Greeting", "Ann", "Bo", "{0} {1}"));
}
BENCHMARK(BM_PellinorGetFormattedWithTwoArguments);

void BM_LanguageChangeLoadingAThousandLinesAndRefreshingTwentyViews(benchmark::State& state) {
  Started started;
  std::vector<engine::ui::Text*> texts;
  for (int i = 0; i < 20; ++i) {
    engine::SceneObject object = engine::SceneObject::Create("View " + std::to_string(i));
    // The object stays inactive until its view's text map is filled, so the view is not enabled
    // with an empty map.
    object.SetActive(false);
    auto* text = object.AddComponent<engine::ui::Text>();
    auto* view = object.AddComponent<LocalizedView>();
    // The keys run from Key0 to Key703 (19 * 37), all distinct and within the 999 in the file.
    view->localizedTexts["Key" + std::to_string(i * 37)] = text;
    object.SetActive(true);
    texts.push_back(text);
  }
  // False matches the English start, so every iteration, including the first, switches to the
  // other language.
  bool german = false;
  for (auto _ : state) {
    german = !german;
    Pellinor::Instance()->ChangeLanguageByCode(german ? "de" : "en");
  }
  // View 1 holds Key37. After an odd number of iterations german is true and its text must be "de
  // text number 37".
  if (texts[1]->text() != std::string(german ? "de" : "en") + " text number 37") state.SkipWithError("views not refreshed");
}
BENCHMARK(BM_LanguageChangeLoadingAThousandLinesAndRefreshingTwentyViews)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
