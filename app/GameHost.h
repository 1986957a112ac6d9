#pragma once
// Runs the game: makes the engine, resolves its folders, runs the load-time hooks in their three
// phases around the first scene, and drives the frame loop from the steady clock at the target
// frame rate. The end-to-end tests drive the same host frame by frame on a virtual clock.
//
//   app::GameHost host(options);
//   host.Start();                 // hooks and the loading scene
//   host.RunFrame(1.0 / 60);      // or host.Run() for the real-time loop
//
// The log goes to engine.log in the data folder, new at each run; the run before is kept as
// engine-prev.log. A data folder that can't be made or isn't a folder is an Error line, and the
// game keeps everything in memory (RunGame then stops with exit code 1); one that can be read but
// not written is read as it is, and the game says once that nothing will be saved.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"

namespace app {

struct HostOptions {
  long long frames = -1;            // < 0: until the game quits or is interrupted
  std::string dataDir;              // empty: $SNIPER_DATA_DIR, else ~/.local/share/sniper
  std::string contentDir;           // empty: the content/ folder of the source tree
  std::function<bool()> interrupted;
  // The input the game gets, as the phone would give it; none: no input at all.
  std::optional<engine::InputScript> input;
  // Frames of 1 / the target frame rate each, one after another without waiting for the clock:
  // the run is as fast as it can be and the same every time.
  bool virtualClock = false;
  // The seed of the engine's random numbers; none: one drawn from the device. Logged at start.
  std::optional<std::uint32_t> seed;
};

// The persistent-data folder as the host found it.
struct DataFolder {
  std::string path;     // absolute where it could be made so
  bool usable = false;  // it exists (or was made) and is a folder
  bool writable = false;
  std::string problem;  // why it is not usable or not writable
};

// The folder the options name (see HostOptions::dataDir), created if missing.
DataFolder ResolveDataDir(const std::string& requested);

// A --frames count: a whole number written as digits with an optional '-', and nothing else.
std::optional<long long> ParseFrameCount(std::string_view text);
// A --seed: a whole number from 0 to 4294967295 written as digits, and nothing else.
std::optional<std::uint32_t> ParseSeed(std::string_view text);

// Exit codes of the game.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDataFolder = 1;
inline constexpr int kExitUsage = 2;

class GameHost {
 public:
  explicit GameHost(const HostOptions& options);
  ~GameHost();  // quits as the game would: OnAppQuit, the quitting event, stores saved

  // The load-time hooks around the first scene of the build list.
  void Start();
  // One frame of `seconds`; the input script's events due by its end are fed before it.
  void RunFrame(double seconds);
  // One frame on the virtual clock (1 / the target frame rate), after which the workers and the
  // vendors' threads have done what was due, so that every run sees the same answers at the same
  // frames.
  void RunVirtualFrame();
  // The loop, until the game quits, the frame budget is spent or an interrupt: on the steady clock
  // at the target frame rate, or frame after frame on the virtual clock.
  int Run();

  engine::Engine& engine() { return *engine_; }
  const DataFolder& dataFolder() const { return dataFolder_; }
  long long frames() const { return frames_; }

 private:
  HostOptions options_;
  DataFolder dataFolder_;
  std::unique_ptr<engine::Engine> engine_;
  long long frames_ = 0;
};

// Start() then Run(); kExitDataFolder without starting when the data folder can't be used.
int RunGame(const HostOptions& options);

}  // namespace app
