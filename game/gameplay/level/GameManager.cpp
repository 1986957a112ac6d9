/*
 * Steers the game from start-up through level start, win or loss and the way to the next level.
 * InitializeGame reads the remote level lists, hooks the level and pause signals and sets up
 * inventory, shop and UI before the first level loads. OnLevelCompleted stores progress and opens
 * the victory or defeat screens; after a win a chain of close callbacks ends in a loot box or in
 * TransitionToNextLevel. Pausing goes through Paused, whose subscriber changes sound and time
 * scale. Ads, tester shortcuts and reward repairs stand beside this flow.
 */
#include "game/gameplay/level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "game/foundation/AppSettings.h"
#include "game/foundation/InventoryManager.h"
#include "game/foundation/LeagueData.h"
#include "game/foundation/LootBoxData.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RemoteScreenValues.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DeadReplace.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"
#include "game/gameplay/tutorial/TutorialManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/UIManager.h"
#include "game/screens/crosspromo/CrossPromoViewModel.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/leaderboard/RankManager.h"
#include "game/screens/lootbox/LootBoxManager.h"
#include "game/screens/lootbox/LootBoxModel.h"
#include "game/screens/rateus/RateUsViewModel.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/shop/ShopControls.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Memory.h"
#include "platform/engine/RecordText.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/engine/Time.h"
#include "platform/nav/WaypointMover.h"
#include "platform/standins/adjust/Adjust.h"
#include "platform/standins/admost/Admost.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"

namespace Managers {
namespace {

// The enabled entries' names, by Order; equal orders keep their places.
template <class Entry>
std::vector<std::string> EnabledNames(std::vector<Entry> entries) {
  std::erase_if(entries, [](const Entry& entry) { return !entry.Enabled; });
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
  std::vector<std::string> names;
  for (const Entry& entry : entries) names.push_back(entry.Name);
  return names;
}

// The record of a remote list text; none for a missing text, and with an Error line for one that
// does not read.
template <class Record>
std::optional<Record> ReadList(const std::string& text, std::string_view key) {
  if (text.empty()) return std::nullopt;
  std::string problem;
  std::optional<Record> record = engine::RecordFromText<Record>(text, &problem);
  if (!record) {
    engine::Log::Error({}, "[GameManager] the remote level list \"" + std::string(key) + "\" does not read (" +
                               problem + "); the built-in list stays");
  }
  return record;
}

void Warn(const std::string& message) { engine::Log::Warning({}, "[GameManager] " + message); }

template <class Screen>
Screen* FindScreen() {
  // Gives null while there is no UI module, so callers test the result.
  UIModule* module = UIModule::Instance();
  return module ? module->template Get<Screen>() : nullptr;
}

UIManager* Ui() { return UIManager::Instance(); }
LevelManager* Levels() { return LevelManager::Instance(); }


// Fetched anew on each call rather than kept, so the helpers below do nothing when there is no
// rig.
Controller::PlayerController* Rig() { return Controller::PlayerController::player.get(); }

void SetGunControl(bool on) {
  if (Controller::PlayerController* rig = Rig()) rig->isGunControl = on;
}

// Back to the third-person view at once.
void StartDeadTps() {
  if (Controller::PlayerController* rig = Rig()) rig->StartRoutine(rig->DeadTps(0));
}

engine::nav::WaypointMover* RigMover() {
  Controller::PlayerController* rig = Rig();
  return rig ? rig->sceneObject().FindComponent<engine::nav::WaypointMover>() : nullptr;
}

void StopRigMover() {
  if (engine::nav::WaypointMover* mover = RigMover()) {
    mover->Stop();
    mover->setCurrentPoint(0);
  }
}

void ShowCrosshair(bool shown) {
  UIManager* ui = Ui();
  if (ui && ui->crossHair) ui->crossHair.SetActive(shown);
}

void ResetGun() {
  if (Gun* gun = Gun::gun.get()) gun->GunReset();
}

// The action camera plays its preset 1 with touch off: the shot's view must not be cut.
bool CameraHoldsTheShot() {
  AsActionCamera* camera = AsSniperKit::ActionCam();
  return camera && camera->PresetIndex == 1 && camera->disableTouch;
}

void ClearCameraTarget() {
  if (AsActionCamera* camera = AsSniperKit::ActionCam()) camera->ClearTarget();
}

void ClearCameraTime() {
  if (AsActionCamera* camera = AsSniperKit::ActionCam()) camera->ClearTime();
}

void CompleteScopeTutorial() {
  if (SniperTutorialBehaviour* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->tutorialCompleted = true;
}

// Every dead body's pause switch gathered on `action`, called with `resumed`, and let go again.
void SwitchDeadBodies(TimeScaleAction& action, bool resumed) {
  std::vector<Controls::DeadReplace*> bodies;
  if (engine::Engine* current = engine::Engine::Current()) bodies = current->FindAllOfType<Controls::DeadReplace>();
  // With no bodies in the scene the action is neither cleared nor called.
  if (bodies.empty()) return;
  action.Clear();
  for (Controls::DeadReplace* body : bodies) {
    const engine::CallbackKey key = engine::CallbackKey::Of(body, &Controls::DeadReplace::TimeScalePhysics);
    action.Remove(key);
    // Holds a reference rather than the bare pointer, so a body that is gone when its turn comes
    // is skipped.
    action.Add(key, [body = engine::Ref(body)](bool value) {
      if (Controls::DeadReplace* alive = body.get()) alive->TimeScalePhysics(value);
    });
  }
  action(resumed);
  // No switch stays registered after the call; the bodies are gathered afresh at the next pause
  // change.
  action.Clear();
}

// The level event `eventType` of level number `level` to the attribution service.
void SendLevelEvent(int level, std::string_view eventType) {
  namespace analytics = QuillmoorGames::OndrelModule;
  const std::string name = analytics::OndrelUtility::GetLevelEventName(level, eventType);
  // A missing service costs a warning only, and the level goes on.
  if (auto* attribution = analytics::Ondrel::Service<analytics::Services::Adjust::IAdjustAnalyticsService>()) {
    attribution->SendCustom(name);
  } else {
    Warn("no attribution analytics service is registered; the event " + name + " is not sent");
  }
}

bool IsWeaponOrArmor(Models::LeagueRewardItemCategory category) {
  return category == Models::LeagueRewardItemCategory::SniperGun || category == Models::LeagueRewardItemCategory::Armor;
}

void AddRewardItem(const std::shared_ptr<Models::LeagueReward>& reward, InventoryManager& inventory) {
  if (!reward || !IsWeaponOrArmor(reward->category)) return;
  // The repair runs at every start, so it must add the item only when it is not owned yet.
  if (std::shared_ptr<Models::ItemData> item = reward->rewardItem.get()) inventory.AddItemIfNotExist(item->Id(), 1);
}

}  // namespace

void TimeScaleAction::Remove(engine::CallbackKey key) {
  // Searches from the back, so among entries with the same key the last one goes, and only that
  // one.
  for (auto entry = switches_.rbegin(); entry != switches_.rend(); ++entry) {
    if (entry->first == key) {
      // A reverse iterator's base() lies one past its element, so the iterator is moved on once
      // before the conversion. For the last entry that gives end() - 1.
      switches_.erase(std::next(entry).base());
      return;
    }
  }
}

void TimeScaleAction::operator()(bool value) const {
  // Goes over a copy, so a switch may add or remove entries while it runs; such changes count from
  // the next call.
  const auto snapshot = switches_;
  for (const auto& [key, change] : snapshot) {
    if (change) change(value);
  }
}

void GameManager::DeclareFields(engine::FieldList<GameManager>& fields) {
  fields.Add("PolygonLevelUnlock", &GameManager::PolygonLevelUnlock)
      .Add("CoinKey", &GameManager::CoinKey)
      .Add("levelGoToInput", &GameManager::levelGoToInput)
      .Add("saveLevelButton", &GameManager::saveLevelButton)
      .Add("levelNumber", &GameManager::levelNumber);
}

// Fetches both lists as text, reads them into records and hands the enabled names to the
// LevelManager. A list that is missing or does not read leaves the LevelManager's own names in
// place.
void GameManager::LoadLevelsFromFireBase() {
  std::string mainKey(kLevelsKey);
  try {
    // Any value but "A" selects the B list; a lookup that throws falls back to the main one.
    if (vendor::admost::AMRRemoteConfig::getString(std::string(kLevelOrderKey), "A") != "A") mainKey = kLevelsBKey;
  } catch (const std::exception&) {
    mainKey = kLevelsKey;
  }
  auto& config = vendor::firebase::FirebaseRemoteConfig::DefaultInstance();
  levelsjsonstring = config.GetValue(mainKey).StringValue();
  _LevelLists = ReadList<LevelLists>(levelsjsonstring, mainKey);
  looplevelsjsonstring = config.GetValue(std::string(kLoopLevelsKey)).StringValue();
  _LoopLevelLists = ReadList<LoopLevelLists>(looplevelsjsonstring, kLoopLevelsKey);
  LevelManager* levels = LevelManager::Instance();

  if (_LevelLists) {
    std::vector<std::string> names = EnabledNames(_LevelLists->LevelList);
    if (names.empty()) {
      // Played as it is, no level would ever load.
      engine::Log::Error({}, "[GameManager] the remote level list \"" + mainKey +
                                 "\" has no enabled level; the built-in list stays");
      // Dropped, so that after loading a set _LevelLists has at least one enabled level.
      _LevelLists.reset();
    } else {
      bool tutorial = true;
      try {
        tutorial = vendor::admost::AMRRemoteConfig::getBoolean(std::string(kTutorialLevelEnableKey), true);
      } catch (const std::exception& error) {
        tutorial = true;
        engine::Log::Info({}, std::string("<AMRRemoteConfig> <getBoolean> TutorialLevelEnable failed! : ") +
                                  error.what() + " ");
      }
      TutorialLevelEnabled = tutorial;
      // An enabled tutorial keeps its level in the list and sets up the TutorialManager; a
      // disabled one has the first entry of that name taken out. With the built-in list neither
      // happens.
      if (tutorial) {
        if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->Initialize();
      } else if (auto first = std::find(names.begin(), names.end(), kTutorialLevelName); first != names.end()) {
        names.erase(first);
      }
      if (levels) levels->levelNameList = std::move(names);
    }
  }
  if (_LoopLevelLists && levels) levels->loopedLevelNameList = EnabledNames(_LoopLevelLists->LoopLevelList);
}

// --- Start-up ---

void GameManager::InitializeGame() {
  engine::Log::Info({}, "<APP> <PATH>" + engine::Application::dataPath());
  Models::PlayerData::SetSessionCount(Models::PlayerData::SessionCount() + 1);
  // The level names have to be in the LevelManager before TransitionToFirstLevel asks it for a
  // level.
  LoadLevelsFromFireBase();
  GetPolyonUnlockLevel();
  // Connected before the first level loads, so that its loaded signal already reaches
  // OnLevelLoaded.
  levelCompleted_ = LevelManager::LevelCompleted().Connect([this](LevelFinishedArgs args) { OnLevelCompleted(args); });
  levelLoaded_ = LevelManager::LevelLoaded().Connect([this] { OnLevelLoaded(); });
  engine::Application::setTargetFrameRate(kTargetFrameRate);
  // Decides whether the tester widgets show; DebugSetLevel and the keys in OnUpdate ask for it
  // again.
  debugMode = QuillmoorGames::TolvaneModule::Tolvane::IsTesterDevice();
  if (engine::ui::InputField* input = levelGoToInput.get()) input->sceneObject().SetActive(debugMode);
  if (engine::ui::Button* button = saveLevelButton.get()) {
    button->sceneObject().SetActive(debugMode);
    saveLevelClicked_ = button->onClick.AddListener([this] { DebugSetLevel(); });
  }
  Paused.Subscribe(this, &GameManager::OnPauseStateChanged);
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->Initialize();
  // A catalogue without its default weapon has logged why; the game does not start on it.
  if (ShopManager* shop = ShopManager::Instance(); shop && !shop->Initialize()) return;
  if (UIManager* ui = Ui()) ui->InitializeUi();
  // Both repairs add items, so they have to follow the inventory's own set-up.
  LeagueRewardFix();
  GachaFix();
  TransitionToFirstLevel();
  RecoverFromFalsePauseAtLevelStart();
}

void GameManager::GetPolyonUnlockLevel() {
  PolygonLevelUnlock = Utilities::TutorialOpenLevelFireBase(kUnlockPolygonLevelKey, PolygonLevelUnlock);
}

void GameManager::TransitionToFirstLevel() {
  if (UIManager* ui = Ui()) ui->DarkScene();
  if (LevelManager* levels = Levels()) levels->LoadFirstInitLevel();
  // An exception let through here would leave InitializeGame before the false-pause recovery at
  // its end is started.
  try {
    ResetGun();
  } catch (const std::exception& error) {
    Warn(std::string("the gun's reset at the first level failed: ") + error.what());
  }
}

// --- Level start and end ---

void GameManager::OnLevelLoaded() {
  // RetryGame sets the flag before it reloads and sends a "restart" event itself, so a retry sends
  // no "start". The flag is used up here and the next load counts as a new start.
  if (_restart) {
    _restart = false;
    return;
  }
  LevelManager* levels = Levels();
  LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  // A polygon level sends one event of its own and no numbered level start.
  if (level && level->LevelType == Models::LevelTypes::Polygon) {
    vendor::adjust::Adjust::TrackEvent(vendor::adjust::AdjustEvent(std::string(kPolygonStartToken)));
    return;
  }
  namespace analytics = QuillmoorGames::OndrelModule;
  // LastPlayedLevel counts finished levels, while events count levels from 1: with 4 stored, the
  // level just loaded is reported as "level5".
  const int number = Models::PlayerData::LastPlayedLevel() + 1;
  SendLevelEvent(number, "start");
  const std::string levelName = "level" + std::to_string(number);
  if (auto* firebase = analytics::Ondrel::Service<analytics::Services::Firebase::IFirebaseAnalyticsService>()) {
    firebase->SendLevelStart(levelName);
  } else {
    Warn("no Firebase analytics service is registered; the level start of " + levelName + " is not sent");
  }
}

// Runs for both outcomes, raised by the level's signal or by the keys in OnUpdate. A win moves
// progress on and starts the victory screens; a loss puts the view back and shows the defeat
// popup, with progress unchanged.
void GameManager::OnLevelCompleted(LevelFinishedArgs args) {
  SetGunControl(false);
  engine::Time::setFixedDeltaTime(kLevelEndFixedStep);
  if (args.success) {
    // The event goes out before the counter moves: with 4 stored, level 5 is reported complete and
    // then 5 is stored. The loot box, WinGame and LockItem below all work with the raised value.
    SendLevelEvent(Models::PlayerData::LastPlayedLevel() + 1, "complete");
    Models::PlayerData::SetLastPlayedLevel(Models::PlayerData::LastPlayedLevel() + 1);
    if (LootBoxManager* boxes = LootBoxManager::Instance()) {
      // The fill is a float, so full is tested with a tolerance: 0.995 counts as full, 0.98 does
      // not.
      auto [previousFill, newFill, box] = boxes->GetLootBoxProgress(Models::PlayerData::LastPlayedLevel());
      // The box due at this very level is granted now, before any screen opens.
      if (box && std::abs(newFill - 1) < 0.01f) box->Collect();
    }
    WinGame();
    LockItem();
    return;
  }
  SendLevelEvent(Models::PlayerData::LastPlayedLevel() + 1, "fail");
  StartDeadTps();
  ShowCrosshair(false);
  StopRigMover();
  DefeatGame();
}

void GameManager::DefeatGame() {
  if (UIManager* ui = Ui()) ui->ShowDefeatPopup([] {}, false);
}

// --- The victory road ---

void GameManager::WinGame() {
  if (auto* crossPromo = FindScreen<ViewModels::CrossPromoViewModel>()) crossPromo->InitializeCrossPromo();
  ClearCameraTarget();
  LevelManager* levels = Levels();
  LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  const bool bonus = level && level->isBonus;
  std::shared_ptr<Models::RankItem> previousRank, newRank;
  RankManager* ranks = RankManager::Instance();
  const bool rankUp =
      ranks && ranks->TryGetRankProgress(Models::PlayerData::LastPlayedLevel(), previousRank, newRank);
  UIManager* ui = Ui();
  // The rank popup goes first and opens the victory popup from its callback. In all other cases
  // ShowVictory is called directly, with the bonus flag as its `immediate` argument.
  if (rankUp && Utilities::AppSettings::RankPopupState && ui) {
    ui->ShowRankUpPopup(lifetime().Guard([this] {
                          LevelManager* levels = Levels();
                          if (LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr) level->isBonus = false;
                          ShowVictory(false);
                        }),
                        bonus);
    return;
  }
  ShowVictory(bonus);
}

void GameManager::ShowVictory(bool immediate) {
  UIManager* ui = Ui();
  if (!ui) return;
  auto* victory = FindScreen<ViewModels::VictoryViewModel>();
  // Without a victory screen or its model the earnings count as 0 and the popup gets the bonus
  // alone; with 120 earned it gets 120 plus kVictoryBonus.
  const int earned = (victory && victory->Model ? victory->Model->EarnedMoney.Value() : 0) + kVictoryBonus;
  ui->ShowVictoryPopup(earned, lifetime().Guard([this] { OnVictoryClosed(); }), immediate);
}

void GameManager::OnVictoryClosed() {
  const int level = Models::PlayerData::LastPlayedLevel();
  LootBoxManager* boxes = LootBoxManager::Instance();
  // Without a LootBoxManager there is no box, and the flow goes on to the next level.
  auto [previousFill, newFill, box] =
      boxes ? boxes->GetLootBoxProgress(level)
            : std::tuple<float, float, std::shared_ptr<Models::LootBoxData>>{0.0f, 0.0f, nullptr};
  UIManager* ui = Ui();
  // Asks for a rating after levels 3, 20, 40 and so on until RatedUs is set. The loot-box step
  // then waits for the rating popup's callback.
  if ((level == 3 || level % 20 == 0) && !Models::PlayerData::RatedUs() && ui) {
    ui->ShowRateUsPopup(lifetime().Guard([this, previousFill, newFill, box] {
      CheckAndShowLootBoxPopup<ViewModels::RateUsViewModel>(previousFill, newFill, box);
    }));
    return;
  }
  CheckAndShowLootBoxPopup<ViewModels::VictoryViewModel>(previousFill, newFill, box);
}

// Leads on from `Screen`, the one the player has just finished with. With a box the screen closes
// and its close callback opens the loot box; without one the screen is closed from the fade's
// callback and the next level follows.
template <class Screen>
void GameManager::CheckAndShowLootBoxPopup(float previousFill, float newFill, std::shared_ptr<Models::LootBoxData> box) {
  Screen* screen = FindScreen<Screen>();
  auto showMoney = [] {
    if (auto* topBar = FindScreen<ViewModels::TopBarViewModel>()) topBar->Model->ShowMoney.Value(true);
  };
  if (box) {
    // Everything is captured by value, because Close may run this after the function has returned.
    auto openLootBox = [showMoney, previousFill, newFill, box] {
      showMoney();
      Models::LootBoxModel::LootBox(previousFill, newFill, box);
    };
    // A screen that has closed already (or never opened) would drop the request and its callback
    // with it, and the loot-box screen would never come.
    if (screen && screen->View() && screen->View()->CanClose()) {
      screen->Close(openLootBox);
    } else {
      openLootBox();
    }
    showMoney();
    return;
  }
  UIManager* ui = Ui();
  if (!ui) return;
  // The screen is looked up again in the callback, as it may have gone while the fade ran.
  ui->FadeIn({}, lifetime().Guard([this] {
               if (Screen* screen = FindScreen<Screen>()) screen->Close({});
               TransitionToNextLevel();
             }),
             1);
}

// Moves the shop on for the level just finished. An entry counts when its showLevelId equals that
// level; a sniper gun is looked for first and armor only when there is none. At levels without
// either, nothing changes.
void GameManager::LockItem() {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  const int level = Models::PlayerData::LastPlayedLevel();
  const auto shownAt = [&](Enumerations::ShopItemCategory category) -> const Models::ShopItemModel* {
    for (const auto& [id, entry] : shop->shopEntries) {
      if (entry.category == category && entry.showLevelId == level) return &entry;
    }
    return nullptr;
  };
  // Points into the ShopManager's own lists, so the flags set below change there and not in a
  // copy.
  std::vector<Models::LockShopItemwAdsModel>* ladder = nullptr;
  const Models::ShopItemModel* entry = shownAt(Enumerations::ShopItemCategory::SniperGun);
  if (entry) {
    Models::PlayerData::SetWeaponUnlockedCount(Models::PlayerData::WeaponUnlockedCount() + 1);
    ladder = &shop->weaponLockedItemList;
  } else if ((entry = shownAt(Enumerations::ShopItemCategory::Armor))) {
    Models::PlayerData::SetArmorUnlockedCount(Models::PlayerData::ArmorUnlockedCount() + 1);
    ladder = &shop->armorLockedItemList;
  } else {
    return;
  }
  std::shared_ptr<Models::ItemData> item = entry->item.get();
  if (!item) return;
  const auto step = std::find_if(ladder->begin(), ladder->end(),
                                 [&](const Models::LockShopItemwAdsModel& step) { return step.itemId == item->Id(); });
  if (step == ladder->end()) return;
  // In a ladder A, B, C with B due, B becomes unlocked and stops being unlockable, and C becomes
  // the next one that can be unlocked. After the last step there is no next.
  step->isUnlockable = false;
  step->isUnlocked = true;
  if (const auto next = std::next(step); next != ladder->end()) next->isUnlockable = true;
}

// --- Transitions ---

void GameManager::TransitionToNextLevel() {
  ThroughTheMap([] {
    if (LevelManager* levels = Levels()) levels->LoadLevel(false);
    ResetGun();
  });
}

// Chains its steps by callbacks: fade out, map shown, fade in, map hidden, then behindTheFade. The
// UIManager is fetched again in each callback. If it is gone in one of the first two, the chain
// ends and behindTheFade never runs; the last callback runs it in either case.
void GameManager::ThroughTheMap(Callback behindTheFade) {
  UIManager* ui = Ui();
  if (!ui) return;
  // Taken from the current frame: at 60 frames a second about 0.033 s.
  const float twoFrames = static_cast<float>(2 * engine::Time::deltaTime());
  ui->FadeOut(lifetime().Guard([this, behindTheFade] {
                UIManager* ui = Ui();
                if (!ui) return;
                ui->ShowMap(lifetime().Guard([this, behindTheFade] {
                  UIManager* ui = Ui();
                  if (!ui) return;
                  ui->FadeIn({}, lifetime().Guard([behindTheFade] {
                               if (UIManager* ui = Ui()) ui->HideMap();
                               behindTheFade();
                             }),
                             0.5f);
                }));
              }),
              {}, twoFrames);
}

void GameManager::SkipGame() {
  UIManager* ui = Ui();
  if (ui && !ui->showIntersVictoryScreen) ShowInterstitial("MapScreenIntersShow");
  // Follows whether or not an ad was shown.
  TransitionToNextLevel();
}

void GameManager::RetryGame() {
  if (auto* victory = FindScreen<ViewModels::VictoryViewModel>()) victory->Model->PointUpdate();
  UIManager* ui = Ui();
  if (!ui) return;
  // The reload waits for the fade's callback. There the old level is disposed of first, then the
  // defeat screen closes and the rig's route restarts, and only then does the level load again.
  ui->FadeIn({}, lifetime().Guard([this] {
               LevelManager* levels = Levels();
               if (levels) levels->DisposeLevel();
               if (auto* defeat = FindScreen<ViewModels::DefeatViewModel>()) defeat->CloseImmediate();
               SendLevelEvent(Models::PlayerData::LastPlayedLevel() + 1, "restart");
               // Has to be set before LoadLevel, as OnLevelLoaded reads it and may be raised
               // during that call.
               _restart = true;
               if (engine::nav::WaypointMover* mover = RigMover()) mover->RestartWaypoint();
               CompleteScopeTutorial();
               if (levels) levels->LoadLevel(true);
               ResetGun();
             }),
             1);
}

// Leaves a level that is still being played: the camera lets go of its target and time, the
// crosshair goes, the view returns to third person and the rig's mover stops at point 0. Both
// callers ask CameraHoldsTheShot first.
void GameManager::EndTheShot() {
  ClearCameraTarget();
  ClearCameraTime();
  ShowCrosshair(false);
  StartDeadTps();
  StopRigMover();
}

void GameManager::SettingsRestart() {
  if (auto* defeat = FindScreen<ViewModels::DefeatViewModel>()) defeat->Model->AdSuccess = false;
  // While the camera holds a shot the restart is dropped, not put off; only AdSuccess has been
  // cleared by then.
  if (CameraHoldsTheShot()) return;
  EndTheShot();
  RetryGame();
}

void GameManager::TransitionToNextLevelFromPolygon() {
  UIManager* ui = Ui();
  if (!ui) return;
  if (!ui->showIntersVictoryScreen) ShowInterstitial("MapScreenIntersShow");
  ThroughTheMap(lifetime().Guard([this] {
    // Asked here, once the map has been shown, and not when the transition was requested. A held
    // shot skips only the clean-up; unlike in SettingsRestart, the level is loaded all the same.
    if (!CameraHoldsTheShot()) {
      EndTheShot();
      SetGunControl(true);
    }
    ResetGun();
    if (LevelManager* levels = Levels()) levels->LoadLevel(false);
  }));
}

// --- Pause ---

void GameManager::OnPauseStateChanged(bool, bool value) {
  // A newer change replaces one that still waits for its frame, so the time scale follows the
  // latest state: on and off again within one frame leaves time running.
  if (_pauseRoutine) StopRoutine(_pauseRoutine);
  if (sceneObject().activeInHierarchy()) _pauseRoutine = StartRoutine(PauseRoutine(value));
}

engine::Routine GameManager::PauseRoutine(bool paused) {
  if (AudioManager* audio = AudioManager::Instance()) {
    // On leaving a pause the player's own setting decides, so sound that was switched off stays
    // muted.
    audio->SetMuteStatus(paused ? true : !Models::PlayerData::SoundEnabled());
  }
  co_await engine::NextFrame();
  engine::Time::setTimeScale(paused ? 0 : 1);
  SwitchDeadBodies(timeScaleAction, !paused);
  // Cleared at the end, so that the next change does not try to stop a routine that has finished.
  _pauseRoutine = {};
}

void GameManager::RecoverFromFalsePauseAtLevelStart() {
  // A recovery already under way is given up, so only one ever sets Paused.
  if (_recoverFromFalsePauseRoutine) StopRoutine(_recoverFromFalsePauseRoutine);
  _recoverFromFalsePauseRoutine = StartRoutine(RecoverFromFalsePause());
}

engine::Routine GameManager::RecoverFromFalsePause() {
  // While time stands still no physics step comes; the next frame does then.
  const double stepTime = engine::Time::fixedTime();
  co_await engine::WaitUntilTrue([stepTime] { return engine::Time::fixedTime() != stepTime || engine::Time::timeScale() == 0; });
  UIManager* ui = Ui();
  // Sets the pause to what the screens show: a pause without an open popup is lifted, one with a
  // popup stays. The change itself is made by OnPauseStateChanged.
  Paused.Value(ui && ui->AnyPopupActive());
  _recoverFromFalsePauseRoutine = {};
}

void GameManager::OnAppPause(bool paused) {
  // Memory is freed on the way back into the app, not on the way out. OnAppFocus does the same for
  // a regained focus.
  if (paused) return;
  engine::Memory::ReleaseUnused();
  engine::Memory::UnloadUnreferencedAssets();
}

void GameManager::OnAppFocus(bool focused) {
  if (!focused) return;
  engine::Memory::ReleaseUnused();
  engine::Memory::UnloadUnreferencedAssets();
}

// --- Ads ---

void GameManager::ShowInterstitial(const std::string& tag) {
  using QuillmoorGames::TolvaneModule::Tolvane;
  // Players who have bought the ads off get none, even when one is loaded.
  if (!Tolvane::Interstitial().IsLoaded() || Models::PlayerData::NoAdsPurchased()) {
    Utilities::Print(this, "<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay");
    return;
  }
  Tolvane::Interstitial().Show(tag);
}

void GameManager::ShowRewardedVideo(Callback onSuccess, Callback onFailure, const std::string& tag) {
  using QuillmoorGames::TolvaneModule::Tolvane;
  // One video at a time: a request made while another is open fails at once through onFailure.
  if (!Tolvane::RewardedVideo().IsLoaded() || _requestedRewardedVideo) {
    if (onFailure) onFailure();
    return;
  }
  // Set before Show, because a callback raised during that call clears it. Set afterwards, it
  // would stay on and block later requests.
  _requestedRewardedVideo = true;
  Tolvane::RewardedVideo().Show(
      lifetime().Guard([this, onSuccess = std::move(onSuccess)] {
        // Cleared before onSuccess, so that the callback may ask for another video.
        _requestedRewardedVideo = false;
        if (onSuccess) onSuccess();
      }),
      lifetime().Guard([this, onFailure = std::move(onFailure)] {
        _requestedRewardedVideo = false;
        if (onFailure) onFailure();
      }),
      tag);
}

engine::Routine GameManager::WaitAndDo(float seconds, Callback callback) {
  // Counts real time, so a pause with a time scale of 0 does not hold it up.
  co_await engine::WaitRealSeconds(seconds);
  if (callback) callback();
}

// --- Debug ---

void GameManager::OnUpdate() {
  // In a debug build the keys work on any device, otherwise only on a tester's.
  if (!engine::Application::isDebugBuild() && !debugMode) return;
  // Takes the same path as a real finish, so progress is stored and level events are sent.
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) OnLevelCompleted({true});
  if (engine::Input::GetKeyDown(engine::KeyCode::X)) OnLevelCompleted({false});
}

void GameManager::DebugSetLevel() {
  if (!debugMode) return;
  engine::ui::InputField* input = levelGoToInput.get();
  if (!input) return;
  const std::string typed = input->text();
  std::optional<int> number = Utilities::ParseWholeNumber(typed);
  if (!number) return;
  // Testers type level numbers from 1, while the store holds finished levels: 5 becomes 4, and 1,
  // 0 or a negative number becomes 0.
  const int stored = std::max(*number - 1, 0);
  Models::PlayerData::SetLastPlayedLevel(stored);
  // Going back to the first level wipes all stored preferences, so it is a fresh start and not
  // just a jump.
  if (Models::PlayerData::LastPlayedLevel() == 0) engine::StoredPreferences::Current().DeleteAll();
  if (auto* settings = FindScreen<ViewModels::SettingsViewModel>(); settings && settings->Model) settings->Model->Restart();
  if (engine::ui::Text* label = levelNumber.get()) label->setText(typed);
}

// --- Reward repairs ---

void GameManager::LeagueRewardFix() {
  // Gives back the items of rank rewards that were claimed earlier but are not in the inventory.
  // Each league's rank id is looked up in two stored lists, one for the plain reward and one for
  // the battle pass reward.
  InventoryManager* inventory = InventoryManager::Instance();
  auto* board = FindScreen<ViewModels::LeaderBoardViewModel>();
  if (!inventory || !board) return;
  const std::vector<std::string> claimed = Utilities::SplitIds(Models::PlayerData::RankRewardedIDs());
  const std::vector<std::string> pass = Utilities::SplitIds(Models::PlayerData::RankBPRewardedIDs());
  // Compares whole ids, so rank 1 is not found in a list that holds only 12.
  const auto holds = [](const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  for (const engine::AssetRef<Models::LeagueItem>& row : board->allLeagues) {
    std::shared_ptr<Models::LeagueItem> league = row.get();
    if (!league) continue;
    const std::string id = std::to_string(league->rankID);
    if (holds(claimed, id)) AddRewardItem(league->reward.get(), *inventory);
    if (!holds(pass, id)) continue;
    std::shared_ptr<Models::LeagueBattlePass> passReward = league->battlePassReward.get();
    if (!passReward) continue;
    AddRewardItem(passReward, *inventory);
    // This category is neither weapon nor armor, so AddRewardItem passed it over. The item comes
    // from the ads configuration, and the shop controls are told even if none is set there.
    if (passReward->category == Models::LeagueRewardItemCategory::NoAds) {
      if (auto config = QuillmoorGames::TolvaneModule::Tolvane::Config()) {
        if (auto item = config->NoAdsItem()) inventory->AddItemIfNotExist(item->Id(), 1);
      }
      if (ShopControls* controls = ShopControls::Instance()) controls->InvokeNoAdsBought();
    }
  }
}

void GameManager::GachaFix() {
  // Covers the whole repair, so an exception costs a log line and not the start of the game.
  try {
    const std::string items = Models::PlayerData::GachaItems();
    if (items.empty()) return;
    InventoryManager* inventory = InventoryManager::Instance();
    if (!inventory) return;
    for (const std::string& id : Utilities::SplitIds(items)) inventory->AddItemIfNotExist(id, 1);
  } catch (const std::exception& error) {
    engine::Log::Error({}, std::string("Gacha Fix Error: ") + error.what());
  }
}

// --- Teardown and helpers ---

void GameManager::DisposeGame() {
  // Undoes the level and pause hooks made in InitializeGame, so their signals no longer reach this
  // object once it is destroyed.
  levelCompleted_.Disconnect();
  levelLoaded_.Disconnect();
  Paused.Unsubscribe(this, &GameManager::OnPauseStateChanged);
}

void GameManager::OnDestroyed() {
  DisposeGame();
  SingletonBehaviour::OnDestroyed();
}

// Works on its own copy of the list and returns it. With toRemove at 0 it comes back unchanged;
// any other value takes out the first occurrence of each repeated entry, so A, B, A, A becomes B,
// A, A.
std::vector<std::string> GameManager::FindDuplicateEntries(std::vector<std::string> locations, int toRemove) {
  std::vector<std::string> repeated;
  for (const std::string& location : locations) {
    // Notes a repeated entry once however often it occurs, so the loop below removes one copy of
    // it and not several.
    if (std::find(repeated.begin(), repeated.end(), location) != repeated.end()) continue;
    if (std::count(locations.begin(), locations.end(), location) > 1) repeated.push_back(location);
  }
  if (toRemove != 0) {
    for (const std::string& location : repeated) locations.erase(std::find(locations.begin(), locations.end(), location));
  }
  return locations;
}

}  // namespace Managers
