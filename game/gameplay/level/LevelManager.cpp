/*
 * Finds the level object for the stored level number, installs it behind the screen fade and
 * relays its end to static subscribers. The load methods dispose the current level and hand the
 * installing step to FadeOut, so it waits for the fade back; it ends in InstallInstance or
 * InstallRange, which set CurrentLevel, initiate the level, connect it through Relay and raise the
 * loaded signal. completed_ holds the connection to one level: CurrentLevelOnCompleted drops it at
 * the first outcome, and ResumeLevel sets it again. After an ordinary load a second callback may
 * show the commander's text.
 */
#include "game/gameplay/level/LevelManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "game/foundation/ListExtensions.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/countdowns/DailyMissions.h"
#include "game/gameplay/effects/VisionController.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "game/ui/VisionScene.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/EngineLocal.h"
#include "platform/nav/WaypointMover.h"
#include "platform/base/Log.h"
#include "platform/os/Phone.h"
#include "platform/standins/admost/Admost.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/Tolvane.h"

namespace Managers {
namespace {

// The signals live outside the manager, so the two static sinks can be subscribed to when no
// LevelManager instance exists.
struct LevelEvents {
  engine::Signal<void()> loaded;
  engine::Signal<void(LevelFinishedArgs)> completed;
};

void LogError(const std::string& message) { engine::Log::Error({}, "[LevelManager] " + message); }

std::shared_ptr<engine::ObjectFile> LoadLevelObject(const std::string& name) {
  if (name.empty()) return nullptr;
  return engine::BuiltinResources::Load<engine::ObjectFile>(std::string(LevelManager::kLevelFolder) + name);
}

void ShowRestartButton(bool shown) {
  UIModule* module = UIModule::Instance();
  auto* settings = module ? module->Get<ViewModels::SettingsViewModel>() : nullptr;
  if (!settings || !settings->View()) return LogError("SettingsViewModel is not in the screen registry");
  if (auto* button = settings->View()->RestartButton()) button->sceneObject().SetActive(shown);
}

// The primary language of a locale code ("en" of "en-GB"), lower-cased.
std::string PrimaryLanguage(const std::string& code) {
  std::string language = code.substr(0, code.find_first_of("-_"));
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return language;
}

}  // namespace

void LevelManager::DeclareFields(engine::FieldList<LevelManager>& fields) {
  fields.Add("environmentLight", &LevelManager::environmentLight)
      .Add("skyDome", &LevelManager::skyDome)
      .Add("levelNameList", &LevelManager::levelNameList)
      .Add("loopedLevelNameList", &LevelManager::loopedLevelNameList);
}

engine::Sink<void()> LevelManager::LevelLoaded() { return engine::EngineLocal<LevelEvents>::Get().loaded; }

engine::Sink<void(LevelFinishedArgs)> LevelManager::LevelCompleted() {
  return engine::EngineLocal<LevelEvents>::Get().completed;
}

// The function captures nothing and looks the manager up on each call, so it stays valid after
// this instance is gone and then gives a default scene.
void LevelManager::OnCreate() {
  // The screens' VisionActive reads the level's vision and the scene parts it changes from here.
  Rendal::Core::VisionScene::Source() = [] {
    Rendal::Core::VisionScene scene;
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return scene;
    if (LevelBehaviour* level = levels->CurrentLevel.get()) scene.levelVision = level->levelVision;
    scene.environmentLight = levels->environmentLight;
    scene.skyDome = levels->skyDome.get();
    if (VisionController* visions = VisionController::Instance()) {
      scene.TrijiconThermal = visions->TrijiconThermal;
      scene.VulcanMgNight = visions->VulcanMgNight;
    }
    return scene;
  };
}

std::string LevelManager::LevelNameFor(int levelNumber) const {
  // Without loop names the main list goes round again.
  const std::vector<std::string>& loop = loopedLevelNameList.empty() ? levelNameList : loopedLevelNameList;
  return Utilities::ListExtensions::GetLooped(levelNameList, loop, levelNumber);
}

// Tries the stored number, then the numbers after it, then both lists from their start. `name`
// leaves with the name that loaded, or empty when none did.
std::shared_ptr<engine::ObjectFile> LevelManager::FindLevelResource(std::string& name) {
  const int start = Models::PlayerData::LastPlayedLevel();
  name = LevelNameFor(start);
  if (auto resource = LoadLevelObject(name)) return resource;
  const int mainCount = static_cast<int>(levelNameList.size());
  const int cycle = loopedLevelNameList.empty() ? mainCount : static_cast<int>(loopedLevelNameList.size());
  // Numbers left in the main list plus one loop cycle. With 10 main and 4 loop names, start 7
  // gives 2 + 4 = 6 tries, numbers 8 to 13; start 12 gives 0 + 4, numbers 13 to 16, the last being
  // the name of 12 again. The max keeps a start past the main list from shortening the cycle.
  const int tries = std::max(0, mainCount - start - 1) + cycle;
  for (int step = 1; step <= tries; ++step) {
    name = LevelNameFor(start + step);
    if (auto resource = LoadLevelObject(name)) {
      Models::PlayerData::SetLastPlayedLevel(start + step);
      return resource;
    }
  }
  // Catches levels before the stored number, such as main name 3 when the search began at 8. The
  // number is not stored, so the player's progress does not drop back.
  for (const std::vector<std::string>* list : {&levelNameList, &loopedLevelNameList}) {
    for (const std::string& listed : *list) {
      if (auto resource = LoadLevelObject(listed)) {
        engine::Log::Warning({}, "[LevelManager] no level from number " + std::to_string(start) +
                                     " on has a resource; " + listed + " loads and the stored level stays");
        name = listed;
        return resource;
      }
    }
  }
  LogError("no listed level has a resource (level number " + std::to_string(start) + "); no level loads");
  name.clear();
  return nullptr;
}

void LevelManager::Install(const std::shared_ptr<engine::ObjectFile>& resource, bool nextLevelLoad,
                           bool resetMissionsFirst) {
  // A null resource ends here, before the mission reset and any change to the current level.
  // FindLevelResource has already logged that case.
  if (!resource) return;
  // LoadLevel has already disposed the level that was current when it was called; this catches one
  // installed since then from the same resource, before a second copy is made.
  if (nextLevelLoad && resource == firstLevel && CurrentLevel) DisposeLevel();
  engine::SceneObject root = engine::Instantiate(*resource);
  if (nextLevelLoad) firstLevel = resource;
  if (resetMissionsFirst) MissionReset();
  InstallInstance(root, resource->label());
}

// The order matters: CurrentLevel is set before LevelInitiate so that the VisionScene source
// reports the new level while it applies its vision, and loaded is raised last so that subscribers
// find the level initiated and its end connected. Without a LevelBehaviour nothing is announced
// and CurrentLevel stays as it was.
void LevelManager::InstallInstance(engine::SceneObject root, const std::string& label) {
  LevelBehaviour* level = root ? root.FindComponent<LevelBehaviour>() : nullptr;
  if (!level) return LogError(label + " has no LevelBehaviour at its root");
  CurrentLevel = level;
  if (!root.activeSelf()) root.SetActive(true);
  level->LevelInitiate();
  ShowRestartButton(true);
  Relay(*level);
  engine::EngineLocal<LevelEvents>::Get().loaded.Emit();
}

void LevelManager::InstallRange(engine::SceneObject root, const std::string& label) {
  LevelBehaviour* level = root ? root.FindComponent<LevelBehaviour>() : nullptr;
  if (!level) return LogError(label + " has no LevelBehaviour at its root");
  CurrentLevel = level;
  ShowRestartButton(false);
  if (!root.activeSelf()) root.SetActive(true);
  level->LevelPolygonInitiate();
  UIModule* module = UIModule::Instance();
  // PolygonMoney and caseCoin both go to 0 on each visit to the range, before subscribers hear of
  // the load.
  if (auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr) topBar->Model->PolygonMoney.Value(0);
  if (TargetsManager* targets = TargetsManager::Instance()) targets->caseCoin = 0;
  Relay(*level);
  engine::EngineLocal<LevelEvents>::Get().loaded.Emit();
}

// The callback holds the shared pointer, which keeps the object file alive until it is
// instantiated at the fade back.
void LevelManager::FirstLevelDelivered(const std::shared_ptr<engine::ObjectFile>& level) {
  if (!level) return LogError("the asset loader delivered no first level");
  UIManager::Instance()->FadeOut(
      lifetime().Guard([this, level] { InstallInstance(engine::Instantiate(*level), level->label()); }), {}, kFadeSeconds);
}

void LevelManager::NextLevelDelivered(const std::shared_ptr<engine::ObjectFile>& level) {
  if (!level) return LogError("the asset loader delivered no next level");
  UIManager::Instance()->FadeOut(
      lifetime().Guard([this, level] { InstallInstance(engine::Instantiate(*level), level->label()); }), {}, kFadeSeconds);
}

void LevelManager::PolygonLevelDelivered(const std::shared_ptr<engine::ObjectFile>& level) {
  if (!level) return LogError("the asset loader delivered no shooting range");
  UIManager::Instance()->FadeOut(
      lifetime().Guard([this, level] { InstallRange(engine::Instantiate(*level), level->label()); }), {}, kFadeSeconds);
}

void LevelManager::Relay(LevelBehaviour& level) {
  completed_ = level.Completed().Connect([this](bool success) { CurrentLevelOnCompleted(success); });
}

void LevelManager::LoadFirstInitLevel() {
  if (CurrentLevel) DisposeLevel();
  const std::string name = LevelNameFor(Models::PlayerData::LastPlayedLevel());
  UIManager::Instance()->FadeOut(lifetime().Guard([this] {
                                   std::string found;
                                   Install(FindLevelResource(found), /*nextLevelLoad=*/false, /*resetMissionsFirst=*/true);
                                 }),
                                 lifetime().Guard([this, name] { OpenCommanderTextPopup(name, {}, false); }),
                                 kFadeSeconds);
}

void LevelManager::LoadLevel(bool isRetry) {
  if (CurrentLevel) DisposeLevel();
  const std::string name = LevelNameFor(Models::PlayerData::LastPlayedLevel());
  // Set on every ordinary load, so a step changed during the level before does not carry over;
  // 0.02 s makes 50 fixed steps per second of game time.
  engine::Engine::Get().time().fixedDeltaTime = kLevelFixedStep;
  UIManager::Instance()->FadeOut(lifetime().Guard([this] {
                                   MissionReset();
                                   std::string found;
                                   Install(FindLevelResource(found), /*nextLevelLoad=*/true, /*resetMissionsFirst=*/false);
                                 }),
                                 lifetime().Guard([this, name, isRetry] { OpenCommanderTextPopup(name, {}, isRetry); }),
                                 kFadeSeconds);
  // Players with a subscription or the no-ads purchase leave here, so no banner or interstitial is
  // requested for them. The test comes after FadeOut, so their level still loads.
  if (Models::PlayerData::IsSubscriptionOpen() || Models::PlayerData::NoAdsPurchased()) return;
  using QuillmoorGames::TolvaneModule::Tolvane;
  engine::Log::Info({}, std::string("Tolvane.Banner.IsLoaded(level If) : ") +
                            (Tolvane::Banner().IsLoaded() ? "True" : "False"));
  Tolvane::Banner().Show(std::nullopt);
  Tolvane::Banner().Load();
  if (!Tolvane::Interstitial().IsLoaded()) Tolvane::Interstitial().Load();
}

void LevelManager::LoadPolygonLevel() {
  if (CurrentLevel) DisposeLevel();
  auto resource = engine::BuiltinResources::Load<engine::ObjectFile>(std::string(kShootingRange));
  if (!resource) return LogError(std::string(kShootingRange) + " is missing");
  // Unlike the ordinary load, the object is instantiated before the fade and the callback only
  // installs it. The label is copied into the callback because `resource` goes out of scope when
  // this method returns.
  const engine::SceneObject root = engine::Instantiate(*resource);
  UIManager::Instance()->FadeOut(
      lifetime().Guard([this, root, label = resource->label()] { InstallRange(root, label); }), {}, kFadeSeconds);
  MissionReset();
}

// The rig's mover is restarted before the level is handed over for destruction. Without a rig or a
// mover that step is skipped, and without a current level nothing is destroyed.
void LevelManager::DisposeLevel() {
  Controller::PlayerController* rig = Controller::PlayerController::player.get();
  if (auto* mover = rig ? rig->FindComponent<engine::nav::WaypointMover>() : nullptr) mover->RestartWaypoint();
  if (LevelBehaviour* level = CurrentLevel.get()) engine::SceneObject::Destroy(level->sceneObject());
}

void LevelManager::CurrentLevelOnCompleted(bool success) {
  completed_.Disconnect();  // a level ends once
  if (VisionController* visions = VisionController::Instance()) {
    // Effects are switched off before the outcome goes out, so subscribers to LevelCompleted meet
    // the scene without them.
    for (const auto& effect : visions->listVision) {
      if (engine::Component* component = effect.get()) component->setEnabled(false);
    }
  }
  engine::EngineLocal<LevelEvents>::Get().completed.Emit(LevelFinishedArgs{success});
}

// Needed because the first outcome cuts the connection: without this call a second
// LevelCompleteState on the same level would reach no LevelCompleted subscriber.
void LevelManager::ResumeLevel() {
  if (LevelBehaviour* level = CurrentLevel.get()) Relay(*level);
}

void LevelManager::MissionReset() {
  const countdowns::MissionDay day = countdowns::ResetDailyMissionsWhenDue();
  if (day.reset && !day.screenRefreshed) LogError("MissionViewModel is not in the screen registry");
}

// The text needs both the remote switch and a phone set to English or Turkish; otherwise
// `onClosed` runs at once, if set, so a caller waiting on it is not held up.
void LevelManager::OpenCommanderTextPopup(const std::string& levelName, Callback onClosed, bool) {
  bool showCommander = false;
  try {
    showCommander = vendor::admost::AMRRemoteConfig::getBoolean(std::string(kShowCommanderKey), false);
  } catch (const std::exception&) {
    showCommander = false;  // the default
  }
  const std::string language = PrimaryLanguage(os::Phone::Current().systemLanguage());
  if (showCommander && (language == "en" || language == "tr")) {
    const bool looping = Models::PlayerData::LastPlayedLevel() > static_cast<int>(levelNameList.size());
    InitCommanderText(levelName, looping ? "Loop_Commander_Text" : "Commander_Text", std::move(onClosed));
  } else if (onClosed) {
    onClosed();
  }
}

void LevelManager::InitCommanderText(const std::string& levelName, const std::string& localKey, Callback onClosed) {
  // For "Level_3" this gives "Level_3_Commander_Text", or "Level_3_Loop_Commander_Text" when the
  // loop key was passed in.
  const std::string key = levelName + "_" + localKey;
  LocalizationManager* localization = LocalizationManager::Instance();
  if (localization && localization->CheckLocalizationString(key)) {
    UIManager::Instance()->ShowCommanderSpeechPopup(std::move(onClosed),
                                                    localization->GetLocalizationString(key).value_or(""));
  } else if (onClosed) {
    onClosed();
  }
}

}  // namespace Managers
