#pragma once
// Managers::GameManager: the game scene's central manager. It reads the level lists at start-up,
// owns the game's pause value, which the screen manager holds true while a full-screen popup is
// open, and it is the one gate through which the screens ask for an interstitial.
//
//   Managers::GameManager::Instance()->LoadLevelsFromFireBase();   // once, at game start
//   Managers::GameManager::Instance()->Paused.Value(true);
//   Managers::GameManager::Instance()->ShowInterstitial("VictoryScreenIntersShow");
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/SingletonBehaviour.h"
#include "game/foundation/Subject.h"
#include "game/gameplay/level/LevelLists.h"

namespace Managers {

class GameManager : public Utilities::SingletonBehaviour<GameManager> {
 public:
  // Remote values of the level lists.
  static constexpr std::string_view kLevelOrderKey = "LevelOrder";
  static constexpr std::string_view kLevelsKey = "Levels";
  static constexpr std::string_view kLevelsBKey = "levelsB";
  static constexpr std::string_view kLoopLevelsKey = "LoopLevels";
  static constexpr std::string_view kTutorialLevelEnableKey = "TutorialLevelEnable";
  static constexpr std::string_view kTutorialLevelName = "Tutorial_Level";

  static void DeclareFields(engine::FieldList<GameManager>&) {}

  // The level lists from remote configuration: Admost's "LevelOrder" ("A", the default, or
  // unreadable: "Levels"; else "levelsB") picks the Firebase key of the main list, "LoopLevels"
  // holds the loop list. A list that reads replaces the level manager's (enabled entries, by
  // "Order"); with the main list the tutorial switch "TutorialLevelEnable" decides whether the
  // first "Tutorial_Level" stays (the tutorial manager starts) or goes. A missing text leaves the
  // built-in list; so does text that is not a list or a main list without an enabled entry, with
  // an Error line.
  void LoadLevelsFromFireBase();

  // The interstitial gate: with no interstitial loaded, or once no-ads was bought, the debug line
  // "<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay" and nothing else; otherwise the ads
  // module's interstitial is asked to show under `tag` (its caps and cooldown decide).
  void ShowInterstitial(const std::string& tag);

  // The game's pause value.
  Utilities::Subject<bool> Paused{false};
  // Whether the first level is the tutorial.
  bool TutorialLevelEnabled = true;
  // The remote list texts as read, and what they parsed into.
  std::string levelsjsonstring;
  std::string looplevelsjsonstring;
  std::optional<LevelLists> _LevelLists;
  std::optional<LoopLevelLists> _LoopLevelLists;
};

}  // namespace Managers
