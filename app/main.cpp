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

// The signal handler and the frame loop share this flag. A handler may interrupt the program at
// nearly any instruction, so it does no more than store to a volatile sig_atomic_t; logging,
// saving or freeing memory there would not be signal-safe.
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
               "  --input FILE     the input, as a script of timed touches and keys (see\n"
               "                   content/InputScripts/); without one the game gets no input\n"
               "  --virtual-clock  run each frame at once, on the engine's own clock, as fast as it can:\n"
               "                   the same input and seed give the same run\n"
               "  --seed N         the seed of the game's random numbers (0 to 4294967295; default: one\n"
               "                   drawn at start); the log's first lines say which was used\n"
               "  --help, -h       this text\n"
               "\n"
               "The log goes to standard error and to engine.log in the data folder; the run before's log\n"
               "is kept as engine-prev.log.\n"
               "\n"
               "Exit codes:\n"
               "  0  the game ran and quit\n"
               "  1  the data folder can't be made or isn't a folder\n"
               "  2  bad arguments (an input script that can't be read is one)\n";
}

}  // namespace

// Arguments are read left to right and the first bad one ends the program with kExitUsage, before
// any type is registered or data folder made. A repeated option overwrites the earlier value.
int main(int argc, char** argv) {
  app::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Advances the loop's own i, so the next pass skips the value. Whatever follows is taken, even
    // with a leading dash: "--frames -1" works, but "--data-dir --seed" names a folder "--seed".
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
      // "0" passes and runs no frame, since the loop tests the budget before each one; "10x" and
      // "+5" are refused.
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
    } else if (argument == "--input") {
      const std::string path = value();
      std::string problem;
      // Loaded here rather than by the host, so an unreadable script is a usage error.
      options.input = engine::InputScript::Load(path, &problem);
      if (!options.input) {
        std::cerr << "--input " << path << ": " << problem << "\n";
        return app::kExitUsage;
      }
    } else if (argument == "--virtual-clock") {
      options.virtualClock = true;
    } else if (argument == "--seed") {
      const std::string text = value();
      // An empty seed would mean a drawn one, so a failed parse such as "4294967296" must stop
      // here. Zero is a real seed.
      options.seed = app::ParseSeed(text);
      if (!options.seed) {
        std::cerr << "--seed takes a whole number from 0 to 4294967295, not \"" << text << "\" (try --help)\n";
        return app::kExitUsage;
      }
    } else {
      std::cerr << "unknown option " << argument << " (try --help)\n";
      return app::kExitUsage;
    }
  }
  // A closed terminal (SIGHUP) ends the run like Ctrl-C: through the loop, so the game saves.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnInterrupt);
  // The loop asks this before each frame, so a signal lets the current frame finish.
  options.interrupted = [] { return interrupted != 0; };
  // Must come before RunGame, which runs the load-time hooks and loads the first scene.
  app::RegisterTypes();
  // The host is local to RunGame, so its destructor has quit the engine and closed the log before
  // the exit code comes back.
  return app::RunGame(options);
}
