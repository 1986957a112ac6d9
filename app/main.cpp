// The game's main executable: starts the engine, runs the load-time hooks and the frame loop until
// the game quits, --frames N frames have run, or Ctrl-C.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/GameHost.h"
#include "app/RegisterTypes.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

void PrintHelp() {
  std::cout << "Usage: sniper [options]\n"
               "  --frames N       run N frames, then quit as the game would\n"
               "  --data-dir DIR   the persistent-data folder (default: $SNIPER_DATA_DIR or ~/.local/share/sniper)\n"
               "  --content DIR    the shipped content folder (default: content/ beside the sources)\n"
               "  --help           this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  app::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << argument << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (argument == "--help" || argument == "-h") {
      PrintHelp();
      return 0;
    } else if (argument == "--frames") {
      try {
        options.frames = std::stoll(value());
      } catch (const std::exception&) {
        std::cerr << "--frames takes a whole number\n";
        return 2;
      }
    } else if (argument == "--data-dir") {
      options.dataDir = value();
    } else if (argument == "--content") {
      options.contentDir = value();
    } else {
      std::cerr << "unknown option " << argument << " (try --help)\n";
      return 2;
    }
  }
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  options.interrupted = [] { return interrupted != 0; };
  app::RegisterTypes();
  return app::RunGame(options);
}
