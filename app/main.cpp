// The game's main executable: starts the engine, runs the load-time hooks and the frame loop until
// the game quits, --frames N frames have run, or Ctrl-C (or SIGTERM, SIGHUP).

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/GameHost.h"
#include "app/RegisterTypes.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

void PrintHelp() {
  std::cout << "Usage: sniper [options]\n"
               "Runs the game until it quits, until --frames frames have run, or until it is stopped with\n"
               "Ctrl-C (or SIGTERM, SIGHUP); every way it ends saves the game as quitting it would.\n"
               "\n"
               "  --frames N       run N frames, then quit as the game would; a negative N (the default)\n"
               "                   runs until Ctrl-C\n"
               "  --data-dir DIR   the persistent-data folder (default: $SNIPER_DATA_DIR or ~/.local/share/sniper)\n"
               "  --content DIR    the shipped content folder (default: content/ beside the sources)\n"
               "  --help, -h       this text\n"
               "\n"
               "The log goes to standard error and to engine.log in the data folder; the run before's log\n"
               "is kept as engine-prev.log.\n"
               "\n"
               "Exit codes:\n"
               "  0  the game ran and quit\n"
               "  1  the data folder can't be made or isn't a folder\n"
               "  2  bad arguments\n";
}

}  // namespace

int main(int argc, char** argv) {
  app::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << argument << " needs a value (try --help)\n";
        std::exit(app::kExitUsage);
      }
      return argv[++i];
    };
    if (argument == "--help" || argument == "-h") {
      PrintHelp();
      return app::kExitOk;
    } else if (argument == "--frames") {
      const std::string text = value();
      const std::optional<long long> frames = app::ParseFrameCount(text);
      if (!frames) {
        std::cerr << "--frames takes a whole number, not \"" << text << "\" (try --help)\n";
        return app::kExitUsage;
      }
      options.frames = *frames;
    } else if (argument == "--data-dir") {
      options.dataDir = value();
    } else if (argument == "--content") {
      options.contentDir = value();
    } else {
      std::cerr << "unknown option " << argument << " (try --help)\n";
      return app::kExitUsage;
    }
  }
  // A closed terminal (SIGHUP) ends the run like Ctrl-C: through the loop, so the game saves.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnInterrupt);
  options.interrupted = [] { return interrupted != 0; };
  app::RegisterTypes();
  return app::RunGame(options);
}
