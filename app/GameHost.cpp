#include "app/GameHost.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/engine/LoadHooks.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"

#ifndef SNIPER_CONTENT_DIR
#define SNIPER_CONTENT_DIR "content"
#endif

namespace app {

std::string ResolveDataDir(const std::string& requested) {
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
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::absolute(path, error).string();
}

GameHost::GameHost(const HostOptions& options) : options_(options) {
  engine::ApplicationSettings settings;
  settings.dataPath = ResolveDataDir(options.dataDir);
  settings.contentPath = options.contentDir.empty() ? SNIPER_CONTENT_DIR : options.contentDir;
  engine::Log::OpenFile(settings.dataPath + "/engine.log");
  engine_ = std::make_unique<engine::Engine>(settings);
}

GameHost::~GameHost() {
  engine_->Quit();
  engine::Log::Info("App", "Quit after " + std::to_string(frames_) + " frames");
  engine_.reset();
  engine::Log::CloseFile();
}

void GameHost::Start() {
  const engine::ApplicationSettings& settings = engine_->application();
  engine::Log::Info("App", "Starting " + settings.productName + " " + settings.version + ", data in " +
                               settings.dataPath);
  engine::LoadHooks::Run(engine::LoadPhase::SubsystemRegistration);
  engine::LoadHooks::Run(engine::LoadPhase::BeforeSceneLoad);
  // The first scene of the build list is the loading scene; it starts the rest.
  if (!engine::Scenes::LoadScene(0)) engine::Log::Error("App", "The first scene of the build list could not load");
  engine::LoadHooks::Run(engine::LoadPhase::AfterSceneLoad);
}

int GameHost::Run() {
  using Clock = std::chrono::steady_clock;
  auto previous = Clock::now();
  while (!engine_->quitRequested()) {
    if (options_.frames >= 0 && frames_ >= options_.frames) break;
    if (options_.interrupted && options_.interrupted()) break;
    int rate = engine_->application().targetFrameRate > 0 ? engine_->application().targetFrameRate : 60;
    auto next = previous + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    std::this_thread::sleep_until(next);
    auto now = Clock::now();
    engine_->RunFrame(std::chrono::duration<double>(now - previous).count());
    previous = now;
    ++frames_;
  }
  return 0;
}

int RunGame(const HostOptions& options) {
  GameHost host(options);
  host.Start();
  return host.Run();
}

}  // namespace app
