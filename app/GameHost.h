#pragma once
// Runs the game: makes the engine, resolves its folders, runs the load-time hooks in their three
// phases around the first scene, and drives the frame loop from the steady clock at the target
// frame rate. The end-to-end tests drive the same host frame by frame on a virtual clock.
//
//   app::GameHost host(options);
//   host.Start();                 // hooks and the loading scene
//   host.RunFrame(1.0 / 60);      // or host.Run() for the real-time loop

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace app {

struct HostOptions {
  long long frames = -1;            // < 0: until the game quits or is interrupted
  std::string dataDir;              // empty: $SNIPER_DATA_DIR, else ~/.local/share/sniper
  std::string contentDir;           // empty: the content/ folder of the source tree
  std::function<bool()> interrupted;
};

class GameHost {
 public:
  explicit GameHost(const HostOptions& options);
  ~GameHost();  // quits as the game would: OnAppQuit, the quitting event, stores saved

  // The load-time hooks around the first scene of the build list.
  void Start();
  void RunFrame(double seconds) { engine_->RunFrame(seconds); }
  // The real-time loop, until the game quits, the frame budget is spent or an interrupt.
  int Run();

  engine::Engine& engine() { return *engine_; }
  long long frames() const { return frames_; }

 private:
  HostOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  long long frames_ = 0;
};

// Start() then Run().
int RunGame(const HostOptions& options);

// The persistent-data folder the options name, created if missing.
std::string ResolveDataDir(const std::string& requested);

}  // namespace app
