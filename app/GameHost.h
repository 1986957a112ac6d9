#pragma once
// Runs the game: makes the engine, resolves its folders, runs the load-time hooks in their three
// phases around the first scene, and drives the frame loop from the steady clock at the target
// frame rate. The end-to-end tests call RunGame with a virtual clock instead.

#include <cstdint>
#include <functional>
#include <string>

namespace app {

struct HostOptions {
  long long frames = -1;            // < 0: until the game quits or is interrupted
  std::string dataDir;              // empty: $SNIPER_DATA_DIR, else ~/.local/share/sniper
  std::string contentDir;           // empty: the content/ folder of the source tree
  std::function<bool()> interrupted;
  bool realTime = true;             // false: frames follow each other at once, each 1/60 s long
};

int RunGame(const HostOptions& options);

// The persistent-data folder the options name, created if missing.
std::string ResolveDataDir(const std::string& requested);

}  // namespace app
