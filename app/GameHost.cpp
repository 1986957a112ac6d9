#include "app/GameHost.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/async/Lockstep.h"
#include "platform/async/Task.h"
#include "platform/engine/LoadHooks.h"
#include "platform/base/Log.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/EngineLocal.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/web/WebClient.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/notifications/android/AndroidNotificationPermission.h"

#ifndef SNIPER_CONTENT_DIR
#define SNIPER_CONTENT_DIR "content"
#endif

namespace app {
namespace {

constexpr const char* kTag = "App";

// Whether a file can be made in `folder`: the permission bits alone don't tell (a read-only mount,
// or a user who may write anywhere).
bool CanWriteIn(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / (".write-test-" + std::to_string(::getpid()));
  {
    std::ofstream file(probe);
    if (!file) return false;
  }
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
  return true;
}

// engine.log of the last run becomes engine-prev.log, so that each run's log starts empty.
void OpenLogFile(const DataFolder& folder) {
  if (!folder.usable || !folder.writable) return;
  const std::filesystem::path log = std::filesystem::path(folder.path) / "engine.log";
  std::error_code ignored;
  if (std::filesystem::exists(log, ignored)) {
    std::filesystem::rename(log, std::filesystem::path(folder.path) / "engine-prev.log", ignored);
  }
  if (!engine::Log::OpenFile(log.string())) engine::Log::Error(kTag, "Can't write the log file " + log.string());
}

int TargetFrameRate(engine::Engine& engine) {
  return engine.application().targetFrameRate > 0 ? engine.application().targetFrameRate : 60;
}

}  // namespace

std::optional<long long> ParseFrameCount(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

DataFolder ResolveDataDir(const std::string& requested) {
  std::filesystem::path path = requested;
  if (path.empty()) {
    if (const char* env = std::getenv("SNIPER_DATA_DIR"); env && *env) {
      path = env;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      path = std::filesystem::path(home) / ".local/share/sniper";
    } else {
      path = "sniper-data";
    }
  }
  DataFolder folder;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  folder.path = (error ? path : absolute).string();
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored) && !std::filesystem::is_directory(path, ignored)) {
    folder.problem = "it is not a folder";
    return folder;
  }
  std::filesystem::create_directories(path, error);
  if (error && !std::filesystem::is_directory(path, ignored)) {
    folder.problem = error.message();
    return folder;
  }
  folder.usable = true;
  folder.writable = CanWriteIn(path);
  if (!folder.writable) folder.problem = "it can't be written";
  return folder;
}

GameHost::GameHost(const HostOptions& options) : options_(options), dataFolder_(ResolveDataDir(options.dataDir)) {
  engine::Log::SetFrame(0);
  OpenLogFile(dataFolder_);
  engine::ApplicationSettings settings;
  settings.contentPath = options.contentDir.empty() ? SNIPER_CONTENT_DIR : options.contentDir;
  if (!dataFolder_.usable) {
    // Nothing is read from or written to a folder that isn't there.
    engine::Log::Error(kTag, "The data folder " + dataFolder_.path + " can't be used (" + dataFolder_.problem +
                                 "); nothing is read or saved");
  } else {
    settings.dataPath = dataFolder_.path;
    settings.readOnlyData = !dataFolder_.writable;
    if (settings.readOnlyData) {
      engine::Log::Warning(kTag, "The data folder " + dataFolder_.path +
                                     " is read-only: the saved game is read, but nothing will be saved this run");
    }
  }
  engine_ = std::make_unique<engine::Engine>(settings);
  if (options_.seed) engine::RandomNumbers::Get().Seed(*options_.seed);
  // On the virtual clock the other threads' answers reach the game between frames, never in the
  // middle of one, so that a run is the same frame for frame.
  if (options_.virtualClock) engine::lockstep::HoldOtherThreadsPosts(true);
}

GameHost::~GameHost() {
  engine_->Quit();
  engine::Log::Info(kTag, "Quit after " + std::to_string(frames_) + " frames");
  engine_.reset();
  engine::Log::CloseFile();
}

void GameHost::Start() {
  const engine::ApplicationSettings& settings = engine_->application();
  engine::Log::Info(kTag, "Starting " + settings.productName + " " + settings.version + ", data in " +
                              (settings.dataPath.empty() ? std::string("memory only") : settings.dataPath));
  engine::Log::Info(kTag, "Random seed " + std::to_string(engine::RandomNumbers::Get().seed()) +
                              (options_.virtualClock ? ", on the virtual clock" : ""));
  if (options_.input) {
    engine::Log::Info(kTag, "Input from a script of " + std::to_string(options_.input->events().size()) + " events");
  }
  // The phone's notification service answers the notification module's permission question.
  QuillmoorGames::WistaneModule::Wistane::SetPermissionService(
      std::make_shared<QuillmoorGames::WistaneModule::Android::AndroidNotificationPermission>());
  engine::LoadHooks::Run(engine::LoadPhase::SubsystemRegistration);
  engine::LoadHooks::Run(engine::LoadPhase::BeforeSceneLoad);
  // The first scene of the build list is the loading scene; it starts the rest.
  if (!engine::Scenes::LoadScene(0)) engine::Log::Error(kTag, "The first scene of the build list could not load");
  engine::LoadHooks::Run(engine::LoadPhase::AfterSceneLoad);
}

void GameHost::RunFrame(double seconds) {
  ++frames_;
  engine::Log::SetFrame(static_cast<std::uint64_t>(frames_));
  if (options_.input) options_.input->FeedUntil(engine_->input(), engine_->time().realSecondsSinceStart + seconds + 1e-9);
  engine_->RunFrame(seconds);
}

void GameHost::RunVirtualFrame() {
  RunFrame(1.0 / TargetFrameRate(*engine_));
  // Twice: a vendor's answer may hand work to a worker, and a worker's end may ask a vendor.
  for (int round = 0; round < 2; ++round) {
    engine::lockstep::StartHeldWork();
    engine::Tasks::WaitForWorkers();
    vendor::WaitForCallbacks();
  }
  // Web transfers end on the wall clock: wait for them too, so that their answers come at the
  // same frame in every run.
  if (auto* web = engine::EngineLocal<engine::web::WebClient>::Find()) {
    while (web->runningCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  engine::lockstep::ReleaseOtherThreadsPosts();
}

int GameHost::Run() {
  using Clock = std::chrono::steady_clock;
  auto previous = Clock::now();
  const long long budgetStart = frames_;
  while (!engine_->quitRequested()) {
    if (options_.frames >= 0 && frames_ - budgetStart >= options_.frames) break;
    if (options_.interrupted && options_.interrupted()) break;
    if (options_.virtualClock) {
      RunVirtualFrame();
      continue;
    }
    auto next = previous + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / TargetFrameRate(*engine_)));
    std::this_thread::sleep_until(next);
    auto now = Clock::now();
    RunFrame(std::chrono::duration<double>(now - previous).count());
    previous = now;
  }
  return kExitOk;
}

int RunGame(const HostOptions& options) {
  GameHost host(options);
  if (!host.dataFolder().usable) return kExitDataFolder;
  host.Start();
  return host.Run();
}

}  // namespace app
