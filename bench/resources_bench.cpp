// Budgets of the engine's content: loading a 500-object level file and instantiating it, opening
// stored preferences that hold 1,000 keys, and saving 100 changed keys.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/LibraryTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/StoredPreferences.h"

namespace {

namespace fs = std::filesystem;

// A level component of the usual weight: numbers, a vector, a name and references inside the level.
class Waypoint : public engine::Component {
 public:
  float wait = 0.5f;
  engine::Vector3 lookAt;
  std::string label;
  engine::Transform next;
  engine::Ref<Waypoint> previous;
  static void DeclareFields(engine::FieldList<Waypoint>& fields) {
    fields.Add("Wait", &Waypoint::wait)
        .Add("LookAt", &Waypoint::lookAt)
        .Add("Label", &Waypoint::label)
        .Add("Next", &Waypoint::next)
        .Add("Previous", &Waypoint::previous);
  }
};

// A temporary folder, removed at exit.
const fs::path& Folder() {
  static const struct Temporary {
    Temporary() {
      std::string pattern = (fs::temp_directory_path() / "resources_bench.XXXXXX").string();
      path = mkdtemp(pattern.data());
    }
    ~Temporary() { fs::remove_all(path); }
    fs::path path;
  } folder;
  return folder.path;
}

// Resources/LevelPrefabs/Big.json: a root with 499 objects below it, in groups of ten, each with a
// waypoint that refers to the next object and to the previous waypoint.
engine::ApplicationSettings LevelContent() {
  engine::RegisterLibrary("resources_bench", [](engine::LibraryTypes& types) { types.Component<Waypoint>(); });
  fs::path levels = Folder() / "content" / "Resources" / "LevelPrefabs";
  if (!fs::exists(levels / "Big.json")) {
    fs::create_directories(levels);
    engine::Json root = {{"name", "Big"}, {"children", engine::Json::array()}};
    // Point i is a child of the root when it starts a group of ten, else of its group's first point.
    auto pathOf = [](int i) {
      int group = i - (i - 1) % 10;
      std::string path = "Big/Point " + std::to_string(group);
      return group == i ? path : path + "/Point " + std::to_string(i);
    };
    engine::Json* group = nullptr;
    for (int i = 1; i < 500; ++i) {
      engine::Json object = {
          {"name", "Point " + std::to_string(i)},
          {"transform", {{"position", {i, 0, i % 7}}, {"rotation", {0, i % 360, 0}}}},
          {"components",
           {{{"type", "Waypoint"},
             {"fields",
              {{"Wait", 0.25 * (i % 4)},
               {"LookAt", {1, 2, 3}},
               {"Label", "cover"},
               {"Next", i < 499 ? engine::Json(pathOf(i + 1)) : engine::Json(nullptr)},
               {"Previous", i > 1 ? engine::Json(pathOf(i - 1) + ":Waypoint") : engine::Json(nullptr)}}}}}}};
      if ((i - 1) % 10 == 0) {
        root["children"].push_back(object);
        group = &root["children"].back();
        (*group)["children"] = engine::Json::array();
      } else {
        (*group)["children"].push_back(object);
      }
    }
    std::ofstream(levels / "Big.json") << engine::Json{{"objects", {root}}}.dump();
  }
  engine::ApplicationSettings settings;
  settings.contentPath = (Folder() / "content").string();
  return settings;
}

// Reading, checking and parsing the file (each engine has its own cache, so every round reads it),
// then making the 500 objects with their components and waking them.
void BM_LoadAndInstantiate500ObjectLevel(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::ApplicationSettings settings = LevelContent();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>(settings);
    state.ResumeTiming();
    auto level = engine::BuiltinResources::Load<engine::ObjectFile>("LevelPrefabs/Big");
    engine::SceneObject made = engine::Instantiate(*level);
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    if (engine->objectCount() != 500) state.SkipWithError("the level did not make 500 objects");
    engine.reset();
    state.ResumeTiming();
  }
  state.SetLabel("budget 5 ms");
}
BENCHMARK(BM_LoadAndInstantiate500ObjectLevel)->Unit(benchmark::kMillisecond);

// Instantiating alone, from the cached file.
void BM_Instantiate500ObjectLevel(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine(LevelContent());
  auto level = engine::BuiltinResources::Load<engine::ObjectFile>("LevelPrefabs/Big");
  for (auto _ : state) {
    engine::SceneObject made = engine::Instantiate(*level);
    state.PauseTiming();
    engine::SceneObject::DestroyNow(made);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate500ObjectLevel)->Unit(benchmark::kMillisecond);

std::string PrefsWith1000Keys() {
  std::string path = (Folder() / "prefs.sqlite").string();
  if (!fs::exists(path)) {
    engine::StoredPreferences prefs(path);
    for (int i = 0; i < 1000; ++i) {
      std::string key = "Key" + std::to_string(i);
      switch (i % 3) {
        case 0: prefs.SetInt(key, i); break;
        case 1: prefs.SetFloat(key, float(i) * 0.5f); break;
        default: prefs.SetString(key, "value of " + key); break;
      }
    }
    prefs.Save();
  }
  return path;
}

// Opening the database (WAL, integrity check) and reading 1,000 keys into memory.
void BM_OpenPreferencesWith1000Keys(benchmark::State& state) {
  std::string path = PrefsWith1000Keys();
  for (auto _ : state) {
    engine::StoredPreferences prefs(path);
    if (prefs.keys().size() != 1000) state.SkipWithError("not 1000 keys");
    benchmark::DoNotOptimize(prefs);
  }
  state.SetLabel("budget 5 ms");
}
BENCHMARK(BM_OpenPreferencesWith1000Keys)->Unit(benchmark::kMillisecond);

// One save of 100 changed keys: one transaction, synced to disk.
void BM_Save100ChangedKeys(benchmark::State& state) {
  engine::StoredPreferences prefs(PrefsWith1000Keys());
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (int i = 0; i < 100; ++i) prefs.SetInt("Key" + std::to_string(i * 3), round + i);
    state.ResumeTiming();
    if (!prefs.Save()) state.SkipWithError("the save failed");
  }
  state.SetLabel("measured");
}
BENCHMARK(BM_Save100ChangedKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
