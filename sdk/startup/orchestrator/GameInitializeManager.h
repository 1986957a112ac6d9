#pragma once
// GameInitializeManager: the loading scene's component that brings the SDK up and hands over to
// the game scene.
//
// When it starts it waits 0.25 s of real time, then starts the SDK modules as one chain of
// readiness callbacks, counting one step whenever a module of the chain reaches a final state
// (success or failure alike). Meanwhile it loads the game scene in the background with activation
// held, and every 0.1 s of real time raises InitializationProgressChanged with
// (scene progress + counted steps) / total steps. When every module step and custom process is
// counted and the scene reads 0.9, it raises InitializationFinished once, sets the frame rate,
// lets the game scene replace the loading scene and reports itself ready; it survives the swap.
//
// The chain (each row runs when the module before it is ready):
//   Ulbrin -> loading routine + PlayerDataManager -> Fendrel | Vibrator | PrivacyPolicy -> consent
//   consent -> Ondrel | Cavish;  Cavish -> test-device check + Gravish
//   Gravish -> Wistane (or counted at once when offline and the settings say so) | Ashveld | Ondrel again
//   Ondrel again -> Tolvane (counted before or after it, as IsTolvaneInitializationEssential says)
// Total steps: 13 (twelve modules and the scene load) plus the custom processes.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scenes.h"
#include "platform/base/Signal.h"
#include "sdk/core/singletons/AsyncSingletonBehaviour.h"
#include "sdk/startup/GameConfig.h"
#include "sdk/startup/orchestrator/StartupChain.h"

namespace QuillmoorGames::GameUtilities::Managers {

class GameInitializeManager : public Toskel::AsyncSingletonBehaviour<GameInitializeManager> {
 public:
  using AsyncSingletonBehaviour::Initialize;

  GameInitializeManager();

  // The start-up settings, loaded on first read (none when the asset is missing).
  static const Models::GameConfig* Config();

  // The game reports that one of its custom processes is done. Unknown names change nothing; a
  // name configured twice needs two reports.
  void OnCustomProcessInitializationCompleted(const std::string& processName);
  [[deprecated("report the name only; durations are the start-up tracker's")]]
  void OnCustomProcessInitializationCompleted(const std::string& moduleName, Toskel::InitializationResult result,
                                              double initializationDuration);
  // After the player data is ready: (first run or updated, updated, previous version).
  void WhenFirstSessionDecided(std::function<void(bool, bool, const std::optional<std::string>&)> callback);

  engine::Sink<void()> InitializationStarted() { return initializationStarted_; }
  engine::Sink<void()> StartedWaitingForCustomProcesses() { return startedWaitingForCustomProcesses_; }
  engine::Sink<void(float)> InitializationProgressChanged() { return initializationProgressChanged_; }
  engine::Sink<void()> InitializationFinished() { return initializationFinished_; }

  // Process-wide start-up figures (reset with the SDK's class state).
  static bool IsAdTestUser();
  static int InitializationProgress();
  static float SceneLoadingProgress();

  // The modules the chain starts; the SDK's own unless a test hands in others before the start.
  void SetChain(StartupChain chain) { chain_ = std::move(chain); }
  int totalSteps() const { return _totalSteps; }

 protected:
  void Initialize(SetResult setResult) override;
  void OnCreate() override;
  void OnStart() override;
  void OnAppQuit() override;

 private:
  engine::Routine StartAfterDelay();
  engine::Routine LoadingSceneRoutine();
  void CalculateTotalSteps();
  void IncrementProgress();
  void RaiseProgress();
  void ReportCustomProcesses();
  void LoadGame();
  void AddCommitToDebugger();
  void CheckAdIdAndOpenDebugMenu();
  int GameSceneIndex() const;

  void Step1();
  void Step2(Toskel::InitializationResult result);
  void Step5();
  void Step6();
  void Step8();
  void Step9();
  void Step12();
  void Start(ChainModule& module, Toskel::IAsyncInitialize::ReadyCallback next);
  // A readiness callback that runs only while this component lives.
  Toskel::IAsyncInitialize::ReadyCallback Then(void (GameInitializeManager::*step)());
  Toskel::IAsyncInitialize::ReadyCallback Count();

  StartupChain chain_;
  int _totalSteps = 0;
  std::vector<std::string> _customProcesses;
  engine::SceneLoadOperation _loadingSceneOperation;
  SetResult SetResult_;
  engine::RoutineHandle loadingRoutine_;
  engine::Signal<void()> initializationStarted_;
  engine::Signal<void()> startedWaitingForCustomProcesses_;
  engine::Signal<void(float)> initializationProgressChanged_;
  engine::Signal<void()> initializationFinished_;
};

}  // namespace QuillmoorGames::GameUtilities::Managers
