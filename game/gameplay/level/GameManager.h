#pragma once
// Managers::GameManager: the game scene's central manager. When it is created it starts the game
// (run counter, remote values, the level manager's two events, frame rate, inventory, shop and
// screens, the first level behind a black screen). It then ends every level: a won level advances
// the player's level and walks through the rank-up, victory, rating and loot-box screens and the
// hub map to the next level; a lost one opens the defeat popup, from which the player retries or
// skips. It owns the game's pause value, which the screen manager holds true while a full-screen
// popup is open, and applies it (sound muted, time stopped, dead bodies frozen); it is the one gate
// through which the screens ask for an interstitial or a rewarded video; and it carries the debug
// level jump and, in a debug build or on a test device, the keys C (win) and X (lose).
//
//   Managers::GameManager::Instance()->Paused.Value(true);
//   game->ShowRewardedVideo([] { GrantCoins(); }, {}, "GetMoreCoinsRewardShow");
//   game->RetryGame();   // the defeat popup's retry
//
// Delays are the screen manager's fades (unscaled time) and real-time waits. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "game/foundation/Subject.h"
#include "game/gameplay/level/LevelLists.h"
#include "platform/base/Signal.h"
#include "platform/engine/CallbackKey.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Models {
class LootBoxData;
}  // namespace Models

namespace Managers {

// The dead bodies' pause switches: each body adds its own under its key and removes it when it is
// destroyed.
class TimeScaleAction {
 public:
  void Add(engine::CallbackKey key, std::function<void(bool)> change) {
    switches_.emplace_back(key, std::move(change));
  }
  // Removes the most recent addition under `key`.
  void Remove(engine::CallbackKey key);
  void Clear() { switches_.clear(); }
  bool empty() const { return switches_.empty(); }
  std::size_t size() const { return switches_.size(); }
  // Calls every switch, in the order added.
  void operator()(bool value) const;

 private:
  std::vector<std::pair<engine::CallbackKey, std::function<void(bool)>>> switches_;
};

class GameManager : public Utilities::SingletonBehaviour<GameManager> {
 public:
  using Callback = std::function<void()>;

  // Remote values of the level lists.
  static constexpr std::string_view kLevelOrderKey = "LevelOrder";
  static constexpr std::string_view kLevelsKey = "Levels";
  static constexpr std::string_view kLevelsBKey = "levelsB";
  static constexpr std::string_view kLoopLevelsKey = "LoopLevels";
  static constexpr std::string_view kTutorialLevelEnableKey = "TutorialLevelEnable";
  static constexpr std::string_view kTutorialLevelName = "Tutorial_Level";
  // The remote level from which the shooting range opens.
  static constexpr std::string_view kUnlockPolygonLevelKey = "UnlockPolygonLevel";
  // The attribution token of a shooting-range start.
  static constexpr std::string_view kPolygonStartToken = "tw7kpz";
  static constexpr int kTargetFrameRate = 120;
  static constexpr double kLevelEndFixedStep = 0.02;
  static constexpr int kVictoryBonus = 1000;

  static void DeclareFields(engine::FieldList<GameManager>& fields);

  // The game's start, once (see above). Runs when the component is created.
  void InitializeGame();
  // A level was installed: its start events ("start" to both analytics services, or the shooting
  // range's attribution token); none for a retried level.
  void OnLevelLoaded();
  // A level ended: the victory or the defeat road.
  void OnLevelCompleted(LevelFinishedArgs args);
  // The defeat popup's retry: behind a 1 s fade the level is disposed and loaded again ("restart").
  void RetryGame();
  // The settings popup's restart. Refused while the action camera plays its preset 1 with touch
  // off.
  void SettingsRestart();
  // The defeat popup's skip, after it disposed the level: on through the hub map.
  void SkipGame();
  // On through the hub map: the map opens at once; its continue loads the next level behind a
  // 0.5 s fade.
  void TransitionToNextLevel();
  // Back from the shooting range through the hub map.
  void TransitionToNextLevelFromPolygon();
  // The interstitial gate: with no interstitial loaded, or once no-ads was bought, the debug line
  // "<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay" and nothing else; otherwise the ads
  // module's interstitial is asked to show under `tag` (its caps and cooldown decide).
  void ShowInterstitial(const std::string& tag);
  // The rewarded gate: with a rewarded video loaded and none requested through here pending, shows
  // it under `tag`; its outcome clears the request and runs onSuccess or onFailure (when set).
  // Otherwise onFailure at once.
  void ShowRewardedVideo(Callback onSuccess, Callback onFailure, const std::string& tag);
  // Waits `seconds` of real time, then runs `callback` when it is set.
  engine::Routine WaitAndDo(float seconds, Callback callback);
  // After the next physics step (the next frame while time stands still) the pause follows the
  // screen manager's popups: a pause left on without a popup clears.
  void RecoverFromFalsePauseAtLevelStart();
  // The debug level jump (test devices only): the typed number d stores max(d - 1, 0) as the
  // played level (0 also deletes every stored preference), restarts through the settings and
  // shows the typed text. Text that is not a whole integer changes nothing.
  void DebugSetLevel();
  // Removes both level handlers and the pause subscription. Runs when the component is destroyed.
  void DisposeGame();
  // Each location that occurs more than once in `locations`; with `toRemove` non-zero one
  // occurrence of each is removed from the list. Returns the list.
  static std::vector<std::string> FindDuplicateEntries(std::vector<std::string> locations, int toRemove);

  // The level lists from remote configuration: Admost's "LevelOrder" ("A", the default, or
  // unreadable: "Levels"; else "levelsB") picks the Firebase key of the main list, "LoopLevels"
  // holds the loop list. A list that reads replaces the level manager's (enabled entries, by
  // "Order"); with the main list the tutorial switch "TutorialLevelEnable" decides whether the
  // first "Tutorial_Level" stays (the tutorial manager starts) or goes. A missing text leaves the
  // built-in list; so does text that is not a list or a main list without an enabled entry, with
  // an Error line.
  void LoadLevelsFromFireBase();

  // The level from which the shooting range opens.
  int PolygonLevelUnlock = 6;
  // The game's pause value.
  Utilities::Subject<bool> Paused{false};
  // The dead bodies' pause switches, gathered by the pause routine.
  TimeScaleAction timeScaleAction;
  // The inventory item of the coin balance.
  std::string CoinKey = "aa-Player-Coin";
  // Whether the first level is the tutorial.
  bool TutorialLevelEnabled = true;
  // The remote list texts as read, and what they parsed into.
  std::string levelsjsonstring;
  std::string looplevelsjsonstring;
  std::optional<LevelLists> _LevelLists;
  std::optional<LoopLevelLists> _LoopLevelLists;
  // The debug level jump's widgets, shown on test devices only.
  engine::Ref<engine::ui::InputField> levelGoToInput;
  engine::Ref<engine::ui::Button> saveLevelButton;
  engine::Ref<engine::ui::Text> levelNumber;
  // This device is a test device of the ads module.
  bool debugMode = false;

 protected:
  void OnCreate() override { InitializeGame(); }
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  void OnDestroyed() override;

 private:
  void GetPolyonUnlockLevel();
  void OnPauseStateChanged(bool init, bool value);
  engine::Routine PauseRoutine(bool paused);
  engine::Routine RecoverFromFalsePause();
  void TransitionToFirstLevel();
  // The hub map at once; its continue runs `behindTheFade` once the 0.5 s fade is black and the
  // map hidden.
  void ThroughTheMap(Callback behindTheFade);
  void WinGame();
  void ShowVictory(bool immediate);
  void OnVictoryClosed();
  template <class Screen>
  void CheckAndShowLootBoxPopup(float previousFill, float newFill, std::shared_ptr<Models::LootBoxData> box);
  void DefeatGame();
  void LockItem();
  void LeagueRewardFix();
  void GachaFix();
  // The end of a scope shot's view: the action camera cleared, the crosshair hidden, the rig back
  // in the third person and its mover stopped at its first waypoint.
  void EndTheShot();

  engine::RoutineHandle _pauseRoutine;
  engine::RoutineHandle _recoverFromFalsePauseRoutine;
  bool _requestedRewardedVideo = false;
  bool _restart = false;
  engine::ScopedConnection levelCompleted_;
  engine::ScopedConnection levelLoaded_;
  engine::ScopedConnection saveLevelClicked_;
};

}  // namespace Managers
