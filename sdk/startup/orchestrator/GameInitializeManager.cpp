/*
 * Start-up runs as a chain of callbacks beside a polling loop, and the two meet only in shared
 * counters. Module callbacks and custom process reports add to the process-wide StartupState;
 * LoadingSceneRoutine reads the counts and alone decides when start-up is done, so no callback
 * needs to know whether it is the last. The totals must be set before the first module starts,
 * because a module may run its callback at once and several steps can then nest inside one call.
 * SetResult_ is stored first and called at the very end, from LoadGame.
 */
#include "sdk/startup/orchestrator/GameInitializeManager.h"

#include "platform/debug/OptionsPanel.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/utilities/AdIdUtility.h"
#include "sdk/startup/PlayerData.h"
#include "sdk/startup/PlayerDataManager.h"

namespace QuillmoorGames::GameUtilities::Managers {
namespace {

using Toskel::InitializationResult;
using Models::GameConfig;

// The chain's own steps; the scene load is the thirteenth and is filled by the scene's progress.
constexpr int kChainSteps = 13;
constexpr double kStartDelaySeconds = 0.25;
constexpr double kPollSeconds = 0.1;
// Kept as a float like the progress it is compared with: 0.9f is about 0.89999998, so against a
// double 0.9 a reading of 0.9f would count as smaller and start-up would not finish.
constexpr float kHeldLoadProgress = 0.9f;
constexpr int kFallbackGameScene = 1;

struct StartupState {
  bool isAdTestUser = false;
  // Holds counted modules and custom processes. The scene's own step is not added here, hence the
  // + 1 in LoadingSceneRoutine.
  int initializationProgress = 0;
  float sceneLoadingProgress = 0;
  std::shared_ptr<GameConfig> config;
};

StartupState& Startup() { return Toskel::ClassState<StartupState>::Get(); }

}  // namespace

GameInitializeManager::GameInitializeManager() : chain_(StartupChain::Sdk()) {}

// A failed load leaves the pointer null, so the next call tries again and callers must handle
// null. The shared state owns the config; read it again through this method rather than keep the
// pointer across an asynchronous wait.
const GameConfig* GameInitializeManager::Config() {
  StartupState& state = Startup();
  if (!state.config) state.config = Toskel::QVUtility::LoadConfig<GameConfig>();
  return state.config.get();
}

bool GameInitializeManager::IsAdTestUser() { return Startup().isAdTestUser; }
int GameInitializeManager::InitializationProgress() { return Startup().initializationProgress; }
float GameInitializeManager::SceneLoadingProgress() { return Startup().sceneLoadingProgress; }

void GameInitializeManager::OnCreate() {
  AsyncSingletonBehaviour::OnCreate();
  // The game scene is loaded in Single mode, and LoadingSceneRoutine still has to poll after
  // activation to make the new scene the active one, so this object must outlive the loading
  // scene.
  if (engine::Engine* engine = engine::Engine::Current()) engine->KeepAcrossLoads(sceneObject());
}

void GameInitializeManager::OnStart() { StartRoutine(StartAfterDelay()); }

engine::Routine GameInitializeManager::StartAfterDelay() {
  if (engine::Application::isMobilePlatform()) engine::Application::setVsyncCount(0);
  co_await engine::WaitRealSeconds(kStartDelaySeconds);
  Initialize();
}

void GameInitializeManager::Initialize(SetResult setResult) {
  SetResult_ = std::move(setResult);
  initializationStarted_.Emit();
  CalculateTotalSteps();
  chain_.ulbrin.initialize();
  chain_.ulbrin.whenReady(Then(&GameInitializeManager::Step1));
}

// Each configured name counts towards the total and also enters _customProcesses, a worklist that
// shrinks as reports arrive. Two custom processes give 2 + 13 = 15 steps. The loop only makes the
// module objects; the steps start them later.
void GameInitializeManager::CalculateTotalSteps() {
  if (const GameConfig* config = Config()) {
    _totalSteps += int(config->CustomProcesses.size());
    _customProcesses.insert(_customProcesses.end(), config->CustomProcesses.begin(), config->CustomProcesses.end());
  }
  for (ChainModule* module : {&chain_.ulbrin, &chain_.playerData, &chain_.cavish, &chain_.privacyPolicy,
                              &chain_.wistane, &chain_.fendrel, &chain_.gravish, &chain_.consent, &chain_.ashveld,
                              &chain_.ondrel, &chain_.tolvane, &chain_.vibrator}) {
    if (module->instance) module->instance();
  }
  _totalSteps += kChainSteps;
}

// Links one module to the next step. The result is dropped, so a failed module still moves the
// chain on. Nothing is counted here: the step itself must count the module that led to it.
Toskel::IAsyncInitialize::ReadyCallback GameInitializeManager::Then(void (GameInitializeManager::*step)()) {
  engine::Ref<GameInitializeManager> self(this);
  return [self, step](InitializationResult) {
    if (GameInitializeManager* alive = self.get()) (alive->*step)();
  };
}

Toskel::IAsyncInitialize::ReadyCallback GameInitializeManager::Count() {
  engine::Ref<GameInitializeManager> self(this);
  return [self](InitializationResult) {
    if (GameInitializeManager* alive = self.get()) alive->IncrementProgress();
  };
}

// A module that reports during initialize() has its callback run by whenReady before Start
// returns, as the test probe does with reportAtStart. Code after a Start call must not assume that
// the module is still pending.
void GameInitializeManager::Start(ChainModule& module, Toskel::IAsyncInitialize::ReadyCallback next) {
  module.initialize();
  module.whenReady(std::move(next));
}

void GameInitializeManager::Step1() {
  IncrementProgress();
  // The routine begins by calling startTracking, which the SDK's chain passes to Ulbrin, so it
  // starts only once Ulbrin has reported.
  loadingRoutine_ = StartRoutine(LoadingSceneRoutine());
  if (chain_.startTracking) chain_.startTracking("PlayerDataManager");
  engine::Ref<GameInitializeManager> self(this);
  Start(chain_.playerData, [self](InitializationResult result) {
    if (GameInitializeManager* alive = self.get()) alive->Step2(result);
  });
}

// The result only goes to the tracker; the chain continues whatever it says.
void GameInitializeManager::Step2(InitializationResult result) {
  if (chain_.stopTracking) chain_.stopTracking("PlayerDataManager", Toskel::ToString(result));
  IncrementProgress();
  Start(chain_.fendrel, Count());
  Start(chain_.vibrator, Count());
  Start(chain_.privacyPolicy, Then(&GameInitializeManager::Step5));
  ReportCustomProcesses();
}

void GameInitializeManager::Step5() {
  IncrementProgress();
  Start(chain_.consent, Then(&GameInitializeManager::Step6));
}

void GameInitializeManager::Step6() {
  IncrementProgress();
  // Ondrel is counted here while Cavish carries the chain on; Step9 joins the two again.
  Start(chain_.ondrel, Count());
  Start(chain_.cavish, Then(&GameInitializeManager::Step8));
}

void GameInitializeManager::Step8() {
  IncrementProgress();
  CheckAdIdAndOpenDebugMenu();
  Start(chain_.gravish, Then(&GameInitializeManager::Step9));
}

void GameInitializeManager::Step9() {
  IncrementProgress();
  const GameConfig* config = Config();
  bool offline = Toskel::Managers::InternetConnectionManager::NetworkReachability() == os::NetworkReachability::NotReachable;
  // Wistane is not started in this case, but its step must still be counted, or the total would
  // never be reached and the game scene would stay held.
  if (config && config->IsInternetRequiredForWistane && offline) {
    IncrementProgress();
  } else {
    Start(chain_.wistane, Count());
  }
  Start(chain_.ashveld, Count());
  // Ondrel was started in Step6, so this only waits for it.
  chain_.ondrel.whenReady(Then(&GameInitializeManager::Step12));
}

// Ondrel's step was already counted by Count() in Step6, so this step must not count it again.
// Tolvane counts once either way: before its start when it is not essential, which lets start-up
// finish without it, or at its report when it is. Missing settings mean essential.
void GameInitializeManager::Step12() {
  const GameConfig* config = Config();
  bool essential = !config || config->IsTolvaneInitializationEssential;
  if (!essential) IncrementProgress();
  engine::Ref<GameInitializeManager> self(this);
  Start(chain_.tolvane, [self, essential](InitializationResult) {
    GameInitializeManager* alive = self.get();
    if (alive && essential) alive->IncrementProgress();
  });
}

// Compares the configured names with those still in the worklist. With A and B configured and A
// already reported, the lines read A-Completed and B-Waiting. A name configured twice and reported
// once shows Waiting on both lines.
void GameInitializeManager::ReportCustomProcesses() {
  const GameConfig* config = Config();
  if (!config || config->CustomProcesses.empty()) return;
  startedWaitingForCustomProcesses_.Emit();
  std::string status = "Custom Process Status:";
  for (const std::string& name : config->CustomProcesses) {
    bool waiting = std::find(_customProcesses.begin(), _customProcesses.end(), name) != _customProcesses.end();
    status += "\n" + name + "-" + (waiting ? "Waiting" : "Completed");
  }
  Utilities::Extensions::Warn(static_cast<engine::Component&>(*this), status);
}

void GameInitializeManager::OnCustomProcessInitializationCompleted(const std::string& processName) {
  auto it = std::find(_customProcesses.begin(), _customProcesses.end(), processName);
  if (it == _customProcesses.end()) return;
  // Only one entry goes, and it goes before the count, so repeating a report cannot push the count
  // past the total.
  _customProcesses.erase(it);
  IncrementProgress();
}

// Result and duration are ignored: a process that reports a failure counts as done too.
void GameInitializeManager::OnCustomProcessInitializationCompleted(const std::string& moduleName,
                                                                   InitializationResult, double) {
  OnCustomProcessInitializationCompleted(moduleName);
}

void GameInitializeManager::IncrementProgress() {
  Startup().initializationProgress += 1;
  RaiseProgress();
}

void GameInitializeManager::RaiseProgress() {
  if (initializationProgressChanged_.empty() || _totalSteps == 0) return;
  const StartupState& state = Startup();
  initializationProgressChanged_.Emit((state.sceneLoadingProgress + float(state.initializationProgress)) /
                                     float(_totalSteps));
}

// Valid indexes run from 0 to the list count less one: with 3 scenes, a sceneId of 3 becomes 1.
// The fallback is not checked again, so the build list must hold at least two scenes.
int GameInitializeManager::GameSceneIndex() const {
  const GameConfig* config = Config();
  int index = config ? config->sceneId : kFallbackGameScene;
  if (index < 0 || index >= engine::Scenes::buildListCount()) {
    // A scene id from remote settings outside the build list would leave start-up on the loading
    // scene for ever; the shipped game scene is loaded instead.
    Utilities::Extensions::Error(static_cast<const engine::Component&>(*this),
                                 "The game scene " + std::to_string(index) + " is not in the build list; loading " +
                                     std::to_string(kFallbackGameScene) + " instead.");
    index = kFallbackGameScene;
  }
  return index;
}

engine::Routine GameInitializeManager::LoadingSceneRoutine() {
  if (chain_.startTracking) chain_.startTracking("LoadingScene");
  // The index is read once, here; a later change of sceneId does not affect this load.
  _loadingSceneOperation = engine::Scenes::LoadSceneInBackground(GameSceneIndex(), engine::SceneLoadMode::Single);
  _loadingSceneOperation.setActivationAllowed(false);
  bool finished = false;
  StartupState& state = Startup();
  for (;;) {
    // This can pass only on a poll after LoadGame has allowed activation, since the hold is set
    // above and lifted nowhere else.
    if (_loadingSceneOperation.isDone() && state.initializationProgress + 1 >= _totalSteps &&
        _loadingSceneOperation.activationAllowed()) {
      engine::Scenes::SetActiveScene(_loadingSceneOperation.scene());
      co_return;
    }
    state.sceneLoadingProgress = _loadingSceneOperation.progress();
    RaiseProgress();
    // With no custom processes the total is 13, so 12 counted steps plus the scene's own satisfy
    // the test. The finished flag keeps later polls, which wait for the scene to activate, from
    // raising the event again.
    if (!finished && state.sceneLoadingProgress >= kHeldLoadProgress &&
        state.initializationProgress + 1 >= _totalSteps) {
      if (chain_.stopTracking) chain_.stopTracking("LoadingScene", "Initialized");
      // Listeners run before LoadGame allows activation, so the loading scene's objects can still
      // respond.
      initializationFinished_.Emit();
      LoadGame();
      finished = true;
    }
    co_await engine::WaitRealSeconds(kPollSeconds);
  }
}

void GameInitializeManager::LoadGame() {
  if (const GameConfig* config = Config()) engine::Application::setTargetFrameRate(config->TargetFrameRate);
  _loadingSceneOperation.setActivationAllowed(true);
  if (SetResult_) SetResult_(InitializationResult::Initialized);
  AddCommitToDebugger();
}

void GameInitializeManager::AddCommitToDebugger() {
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  if (!panel.isInitialized()) return;
  std::shared_ptr<engine::TextAsset> commit = engine::BuiltinResources::Load<engine::TextAsset>("commit_hash");
  if (!commit) return;
  // The option's getter keeps its own copy of the text and so does not depend on the asset staying
  // loaded.
  std::string text = commit->text();
  panel.AddOption(debug::Option::Text("Commit", "Game Utilities", [text] { return text; }, {}, 0));
}

// Called from Step8, once Cavish is ready, because the switch and the device list are fields that
// remote values can replace. The lookup is not a counted step, so start-up does not wait for it.
void GameInitializeManager::CheckAdIdAndOpenDebugMenu() {
  const GameConfig* config = Config();
  if (!config || !config->OpenDebugMenuOnTestDevices || config->TestDeviceIds.empty()) return;
  engine::Ref<GameInitializeManager> self(this);
  Toskel::Utilities::AdIdUtility::FetchAndDo([self](const std::optional<std::string>& adId) {
    GameInitializeManager* alive = self.get();
    if (!alive) return;
    auto& component = static_cast<engine::Component&>(*alive);
    // The settings are fetched afresh because the answer may come long after the check above.
    const GameConfig* settings = Config();
    if (!adId || adId->empty()) {
      Utilities::Extensions::Debug(component, "Ad ID is invalid.");
    } else if (!settings || std::find(settings->TestDeviceIds.begin(), settings->TestDeviceIds.end(), *adId) ==
                                settings->TestDeviceIds.end()) {
      Utilities::Extensions::Debug(component, "Ad Id isn't in the testers list.");
    } else {
      Utilities::Extensions::Debug(component, "Ad Id is in the testers list. Opening debug panel.");
      debug::OptionsPanel::Instance().Initialize();
      Startup().isAdTestUser = true;
    }
  });
}

// The first argument is also true after an update: an updated game that is not on its first run
// gives (true, true, previous version). If the player data is already ready, the callback may run
// before this returns.
void GameInitializeManager::WhenFirstSessionDecided(
    std::function<void(bool, bool, const std::optional<std::string>&)> callback) {
  chain_.playerData.whenReady([callback = std::move(callback)](InitializationResult) {
    if (!callback) return;
    bool first = false;
    Models::PlayerData::TryGetFirstSession(first);
    callback(first || Models::PlayerData::IsGameUpdated(), Models::PlayerData::IsGameUpdated(),
             Models::PlayerData::PreviousVersion());
  });
}

void GameInitializeManager::OnAppQuit() {
  // Cleared at quit rather than during the chain, so this class leaves the flag alone for the
  // whole of the first run.
  Models::PlayerData::SetFirstSession(false);
  AsyncSingletonBehaviour::OnAppQuit();
}

}  // namespace QuillmoorGames::GameUtilities::Managers
