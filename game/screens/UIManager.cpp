/*
 * Opens the game's popups, runs the fades and the hub map, and keeps the game paused while a popup
 * is up. An opening method finds its screen in UIModule, fills the model, stores the close
 * callback and then opens it, some after a real-time delay. Pausing is not done by those methods:
 * OnCreate listens to the activation signals of the view models, and the two handlers keep
 * activePopups, from which the pause follows. A full-screen popup replaces the current one unless
 * openOnTop is set during the call.
 */
#include "game/screens/UIManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <system_error>
#include <typeinfo>

#include "game/foundation/PlayerData.h"
#include "game/foundation/RemoteScreenValues.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/awardmap/OneYearMapViewModel.h"
#include "game/screens/awardmap/OneYearPopUpViewModel.h"
#include "game/screens/commanderspeech/CommanderSpeechViewModel.h"
#include "game/screens/crosspromo/CrossPromoViewModel.h"
#include "game/screens/dailyreward/DailyRewardViewModel.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/lootbox/LootBoxViewModel.h"
#include "game/screens/mapsettings/MapSettingsViewModel.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/screens/nointernet/NoInternetConnectionViewModel.h"
#include "game/screens/rankup/RankUpViewModel.h"
#include "game/screens/rateus/RateUsViewModel.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/shootingrange/PolygonEndViewModel.h"
#include "game/screens/shootingrange/PolygonEnterViewModel.h"
#include "game/screens/shootingrange/PolygonExitBeforeViewModel.h"
#include "game/screens/shootingrange/PolygonSkullRewardViewModel.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/UIModule.h"
#include "platform/audio/Sound.h"
#include "platform/base/Log.h"
#include "platform/standins/admost/Admost.h"
#include "platform/tween/UiTweens.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Managers {
namespace {

using namespace ViewModels;

// Real seconds before a result popup opens. The longer "bonus" values are the ones used when the
// caller passes `immediate` as true.
constexpr float kVictoryDelay = 2, kBonusVictoryDelay = 3.5f;
constexpr float kRankUpDelay = 1.5f, kBonusRankUpDelay = 3.5f;
constexpr float kDefeatDelay = 1, kCrossPromoDelay = 1;
constexpr int kLevelCompleteBonus = 1000;
constexpr int kExplosionBonus = 200;
// Whole points only: 655 coins give 65 league points, the rest is dropped.
constexpr int kCoinsPerLeaguePoint = 10;
constexpr const char* kShootingRangeKey = "Shooting Range";
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

void LogError(const std::string& message) { engine::Log::Error({}, "[UIManager] " + message); }

// The registered screen of type V; an Error line without one.
template <class V>
V* Screen() {
  // Callers have to check for null. The openers return at once in that case, without running the
  // callback they were given.
  UIModule* module = UIModule::Instance();
  V* found = module ? module->template Get<V>() : nullptr;
  if (!found) LogError(engine::SimpleTypeName(typeid(V)) + " is not in the screen registry");
  return found;
}

// True if the view model is one of the types or derives from one; the fold stops at the first
// match.
template <class... Types>
bool IsOneOf(const Rendal::Core::ViewModel<>& viewModel) {
  return (... || (dynamic_cast<const Types*>(&viewModel) != nullptr));
}

// Scene references may be unset, so an empty object is skipped.
void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

void SetPaused(bool paused) {
  if (GameManager* game = GameManager::Instance()) game->Paused.Value(paused);
}

void HideDistance() {
  if (DistanceGUIManager* distance = DistanceGUIManager::distanceGUI()) distance->showdistance = false;
}

// Opens a screen whose model only keeps the close callback.
template <class V, class M>
void OpenWithCloseAction(std::function<void()> M::*field, std::function<void()> onPopupClosed) {
  // The member pointer lets one helper serve models whose callback fields have different names.
  // The callback is stored before Open, so it is there however soon the screen closes.
  auto* screen = Screen<V>();
  if (!screen) return;
  (*screen->Model).*field = std::move(onPopupClosed);
  screen->Open({});
}

// A snapshot: a popup that opens after a delay keeps the answer from the time it was asked.
bool RewardedVideoLoaded() { return QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded(); }

}  // namespace

// The fields the scene fills. DailyRewardLevelUnlock is among them, but InitializeUi replaces its
// value.
void UIManager::DeclareFields(engine::FieldList<UIManager>& fields) {
  fields.Add("_fade", &UIManager::_fade)
      .Add("FadePanel", &UIManager::FadePanel)
      .Add("_mapView", &UIManager::_mapView)
      .Add("_bannerView", &UIManager::_bannerView)
      .Add("_screenBlocker", &UIManager::_screenBlocker)
      .Add("InGamePanel", &UIManager::InGamePanel)
      .Add("crossHair", &UIManager::crossHair)
      .Add("DailyRewardLevelUnlock", &UIManager::DailyRewardLevelUnlock);
}

// These popups pause the game and take each other's place. Settings is compared by exact type, so
// a class derived from SettingsViewModel does not count, while for the listed types a derived
// class does.
bool UIManager::IsFullScreenPopup(const ViewModel& viewModel) {
  return IsOneOf<ShopViewModel, DefeatViewModel, VictoryViewModel, LootBoxViewModel, RankUpViewModel, RateUsViewModel,
                 DailyRewardViewModel, CrossPromoViewModel, GachaViewModel, PolygonEndViewModel>(viewModel) ||
         typeid(viewModel) == typeid(SettingsViewModel);
}

// Overlays pause the game too, but they neither close the current popup nor become it.
bool UIManager::IsOverlayPopup(const ViewModel& viewModel) {
  return IsOneOf<NoInternetConnectionViewModel>(viewModel);
}

// The signals are shared by all view models, so screens opened without this class are seen as
// well. The connections are kept in members so the listening lasts beyond this method.
void UIManager::OnCreate() {
  activated_ = ViewModel::Activated().Connect([this](ViewModel* viewModel) { OnViewModelActivated(viewModel); });
  deactivated_ = ViewModel::Deactivated().Connect([this](ViewModel* viewModel) { OnViewModelDeactivated(viewModel); });
}

// Popups are listed by their type, not by object, and a type is listed once however often it
// activates. With the shop opening over victory the list goes from victory to victory and shop,
// then to shop alone once victory has closed; it is not empty in between.
void UIManager::OnViewModelActivated(ViewModel* viewModel) {
  if (!viewModel) return;
  const std::type_index type(typeid(*viewModel));
  const auto listed = [this, type] { return std::find(activePopups.begin(), activePopups.end(), type) != activePopups.end(); };
  if (IsFullScreenPopup(*viewModel)) {
    if (!listed()) activePopups.push_back(type);
    // With openOnTop set, the popup below stays open and stays the current one, and both are in
    // the list. Closing the upper one then leaves the game paused.
    if (!openOnTop) {
      // Listed before the old popup leaves, so the pause holds through the swap.
      ViewModel* current = currentViewModel.get();
      if (current && current != viewModel) current->Close({});
      currentViewModel = viewModel;
    }
  } else if (IsOverlayPopup(*viewModel)) {
    if (!listed()) activePopups.push_back(type);
  }
  if (!activePopups.empty()) SetPaused(true);
}

// A type that was not listed changes nothing in the list. The pause ends when the last entry goes,
// whichever popup closes last.
void UIManager::OnViewModelDeactivated(ViewModel* viewModel) {
  if (!viewModel) return;
  const auto found = std::find(activePopups.begin(), activePopups.end(), std::type_index(typeid(*viewModel)));
  if (found != activePopups.end()) activePopups.erase(found);
  if (activePopups.empty()) SetPaused(false);
}

// --- Set-up ---

void UIManager::ReadDailyRewardOpenLevel() {
  // The present value is passed in and the result replaces it, so a second call starts from the
  // value read before, not from the scene's.
  DailyRewardLevelUnlock = Utilities::TutorialOpenLevelFireBase(kDailyRewardOpenLevelKey, DailyRewardLevelUnlock);
}

// Reads the remote values first, then initialises the screen module and fills the screens. Without
// a module the remote values are still set.
void UIManager::InitializeUi() {
  ReadDailyRewardOpenLevel();
  // A failed read must not stop the set-up, so it is logged and the flag falls back to true, the
  // same value given as the default.
  try {
    showIntersVictoryScreen =
        vendor::admost::AMRRemoteConfig::getBoolean(std::string(kShowIntersVictoryScreenKey), true);
  } catch (const std::exception& error) {
    LogError(std::string("reading \"ShowIntersVictoryScreen\" failed (") + error.what() + "); it stays on");
    showIntersVictoryScreen = true;
  }
  UIModule* module = UIModule::Instance();
  if (!module) return;
  module->InitializeModule();
  if (auto* dailyReward = Screen<DailyRewardViewModel>()) dailyReward->AdjustDailyRewards();
  if (auto* topBar = module->Get<TopBarViewModel>()) {
    topBar->Model->Money.Value(Models::PlayerData::Coin());
    // The bar shows the level about to be played: with 4 as the last played level it shows 5.
    topBar->Model->Level.Value(Models::PlayerData::LastPlayedLevel() + 1);
    topBar->Model->LevelIndicatorVisible.Value(true);
    topBar->Open({});
  }
}

// --- Fades ---

void UIManager::FadeIn(Callback onStart, Callback onComplete, float duration, float delay) {
  // With no overlay, or one already opaque, both callbacks run at once and the duration and delay
  // are ignored. Callers can therefore rely on onComplete to go on.
  engine::ui::WidgetGroup* fade = _fade.get();
  if (!fade || fade->alpha() >= 1) {
    if (!fade) LogError("has no fade overlay");
    if (onStart) onStart();
    if (onComplete) onComplete();
    return;
  }
  // The overlay and its panel have to be active before the tween, or the darkening would not be
  // seen.
  Show(fade->sceneObject(), true);
  Show(FadePanel, true);
  engine::tween::Fade(fade, 1, duration)
      .SetDelay(delay)
      .SetUnscaledTime()
      .OnStart(std::move(onStart))
      .OnComplete(std::move(onComplete));
}

// The mirror of FadeIn: an overlay that is already clear, or missing, runs both callbacks at once.
void UIManager::FadeOut(Callback onStart, Callback onComplete, float duration, float delay) {
  engine::ui::WidgetGroup* fade = _fade.get();
  if (!fade || fade->alpha() <= 0) {
    if (!fade) LogError("has no fade overlay");
    if (onStart) onStart();
    if (onComplete) onComplete();
    return;
  }
  engine::tween::Fade(fade, 0, duration)
      .SetDelay(delay)
      .SetUnscaledTime()
      .OnStart(std::move(onStart))
      .OnComplete(lifetime().Guard([this, onComplete = std::move(onComplete)] {
        Show(FadePanel, false);
        if (engine::ui::WidgetGroup* overlay = _fade.get()) Show(overlay->sceneObject(), false);
        if (onComplete) onComplete();
      }));
}

// Jumps to full black without a tween. A FadeIn after it completes at once, and a FadeOut has a
// full fade to run.
void UIManager::DarkScene() {
  engine::ui::WidgetGroup* fade = _fade.get();
  if (!fade) return LogError("has no fade overlay");
  fade->setAlpha(1);
  Show(fade->sceneObject(), true);
  Show(FadePanel, true);
}

// --- Hub map ---

void UIManager::ShowMap(Callback onContinueClicked) {
  // The level indicator is hidden while the map is up; HideMap and HideMapPolygonLevel show it
  // again. The callback goes to the map, which gets the last played level with it.
  Views::MapView* map = _mapView.get();
  if (!map) return LogError("has no hub map");
  Show(map->sceneObject(), true);
  map->Initialize(Models::PlayerData::LastPlayedLevel(), std::move(onContinueClicked));
  if (auto* topBar = Screen<TopBarViewModel>()) topBar->Model->LevelIndicatorVisible.Value(false);
}

void UIManager::HideMap() {
  if (Views::MapView* map = _mapView.get()) Show(map->sceneObject(), false);
  auto* topBar = Screen<TopBarViewModel>();
  if (!topBar) return;
  topBar->Model->LevelIndicatorVisible.Value(true);
  topBar->Model->Level.Value(Models::PlayerData::LastPlayedLevel() + 1);
  // Undoes the green that HideMapPolygonLevel puts on the same widget. The view may not exist yet,
  // hence the check.
  if (auto* indicator = topBar->View() ? topBar->View()->levelIndicator.get() : nullptr) indicator->setColor(kWhite);
  topBar->Open({});
}

// Leaves the map for the shooting range. The place of the level number is taken by the localized
// name, written straight to the widget because the model holds just a number.
void UIManager::HideMapPolygonLevel() {
  if (Views::MapView* map = _mapView.get()) Show(map->sceneObject(), false);
  auto* topBar = Screen<TopBarViewModel>();
  if (!topBar) return;
  topBar->Model->LevelIndicatorVisible.Value(true);
  if (auto* indicator = topBar->View() ? topBar->View()->levelIndicator.get() : nullptr) {
    std::string text;
    if (LocalizationManager* localization = LocalizationManager::Instance()) {
      text = localization->GetLocalizationString(kShootingRangeKey).value_or("");
    }
    indicator->setText(std::move(text));
    indicator->setColor(kGreen);
  }
  topBar->Open({});
}

// --- Result popups ---

void UIManager::ShowVictoryPopup(int earnedMoney, Callback onPopupClosed, bool immediate) {
  // Books the money and prepares the model right away; only the popup itself waits. Without the
  // victory screen nothing is credited.
  auto* victory = Screen<VictoryViewModel>();
  if (!victory) return;
  Models::VictoryModel& model = *victory->Model;
  // Has to come before the sum below, which includes ExMoney. The flag is cleared so one explosion
  // pays its 200 coins once.
  if (isExplosionHappened) {
    model.ExMoney.Value(model.ExMoney + kExplosionBonus);
    isExplosionHappened = false;
  }
  // The model's own EarnedMoney counts again here, on top of the level's money in `earnedMoney`.
  model.EarnedMoney.Value(model.EarnedMoney + earnedMoney + model.HeadMoney + model.ExMoney + model.OneShotMoney);
  // Set in the model for the screen. It is not part of the sum above, so it does not reach the
  // player's coins here.
  model.LevelComplete.Value(kLevelCompleteBonus);
  // With EarnedMoney at 0, 300 from the level, 100 for heads, 200 for an explosion and 50 for
  // one-shots, the player gets 650 coins and the league 65 points.
  Models::PlayerData::SetCoin(Models::PlayerData::Coin() + model.EarnedMoney);
  if (auto* board = Screen<LeaderBoardViewModel>()) board->Model->SaveLeagueData(model.EarnedMoney / kCoinsPerLeaguePoint);
  model.CompletedInteraction.Value(false);
  model.closeAction = std::move(onPopupClosed);
  model.InitializeAdStateTracking();
  // The callback holds a reference instead of a pointer, because the screen may be gone when the 2
  // s (or 3.5 s) are over. The top bar is looked up again for the same reason.
  StartRoutine(DelayedInvoke(immediate ? kBonusVictoryDelay : kVictoryDelay, [screen = engine::Ref(victory)] {
    VictoryViewModel* victory = screen.get();
    if (!victory) return;
    if (auto* topBar = Screen<TopBarViewModel>()) topBar->Model->ShowMoney.Value(true);
    HideDistance();
    if (auto* topBar = Screen<TopBarViewModel>()) topBar->Model->HeadDistanceIndicatorVisible.Value(false);
    // The interstitial is requested from Open's callback, not from the popup's close.
    victory->Open([] {
      if (GameManager* game = GameManager::Instance()) game->ShowInterstitial("VictoryScreenIntersShow");
    });
  }));
}

// Stores the callback now and opens after 1.5 s, or 3.5 s when `immediate` is true. The distance
// read-outs are taken off just before the popup appears.
void UIManager::ShowRankUpPopup(Callback onPopupClosed, bool immediate) {
  auto* rankUp = Screen<RankUpViewModel>();
  if (!rankUp) return;
  rankUp->Model->CloseAction = std::move(onPopupClosed);
  StartRoutine(DelayedInvoke(immediate ? kBonusRankUpDelay : kRankUpDelay, [screen = engine::Ref(rankUp)] {
    RankUpViewModel* rankUp = screen.get();
    if (!rankUp) return;
    HideDistance();
    if (auto* topBar = Screen<TopBarViewModel>()) topBar->Model->HeadDistanceIndicatorVisible.Value(false);
    rankUp->Open({});
  }));
}

// The second argument is ignored: the delay is 1 s either way.
void UIManager::ShowDefeatPopup(Callback onPopupClosed, bool) {
  auto* defeat = Screen<DefeatViewModel>();
  if (!defeat) return;
  // Asked before the delay, so the popup shows whether a rewarded video was ready when the level
  // was lost.
  defeat->Model->CanWatchAd.Value(RewardedVideoLoaded());
  defeat->Model->closeAction = std::move(onPopupClosed);
  defeat->Model->InitializeAdState();
  StartRoutine(DelayedInvoke(kDefeatDelay, [screen = engine::Ref(defeat)] {
    DefeatViewModel* defeat = screen.get();
    if (!defeat) return;
    defeat->Open([] {
      if (GameManager* game = GameManager::Instance()) game->ShowInterstitial("DefeatIntersShow");
    });
    HideDistance();
    if (auto* topBar = Screen<TopBarViewModel>()) topBar->Model->HeadDistanceIndicatorVisible.Value(false);
  }));
}

// Opens at once and ignores its argument. The close callback is not touched, so one stored by an
// earlier call stays in the model.
void UIManager::ShowDefeatPopup(const std::any&) {
  auto* defeat = Screen<DefeatViewModel>();
  if (!defeat) return;
  defeat->Model->CanWatchAd.Value(RewardedVideoLoaded());
  defeat->Model->InitializeAdState();
  defeat->Open({});
}

// --- Shop and league ---

void UIManager::MuteShopPopupAudio() {
  // Copies the player's mute setting to the sound source on the shop's content root. A missing
  // view, root, source or audio manager leaves things as they are.
  auto* shop = Screen<ShopViewModel>();
  if (!shop || !shop->View() || !shop->View()->popupContentRoot) return;
  auto* source = shop->View()->popupContentRoot.sceneObject().FindComponent<engine::audio::SoundSource>();
  AudioManager* audio = AudioManager::Instance();
  if (source && audio) source->setMute(audio->Muted());
}

void UIManager::ShowShopPopup(Callback onClosed) {
  auto* shop = Screen<ShopViewModel>();
  if (!shop) return;
  // The player cameras are switched off before the shop opens. References that no longer point to
  // a camera are skipped.
  for (const auto& camera : shop->playerCameras) {
    if (auto* hidden = camera.get()) hidden->sceneObject().SetActive(false);
  }
  if (!Models::PlayerData::IsSubscriptionOpen()) MuteShopPopupAudio();
  // The model is complete before Open: callback first, then the ad state, then Initialize.
  shop->Model->customCloseAction = std::move(onClosed);
  shop->Model->CanWatchAds.Value(RewardedVideoLoaded());
  shop->Model->Initialize();
  if (auto* topBar = Screen<TopBarViewModel>()) topBar->Model->ShowMoney.Value(true);
  shop->Open({});
}

// The flag holds just for the duration of this call, so the shop's activation has to arrive before
// ShowShopPopup returns. If the opening were delayed, the shop would close the popup below it.
void UIManager::ShowShopOnTop() {
  openOnTop = true;
  ShowShopPopup(lifetime().Guard([this] {
    const auto holds = [this](const std::type_info& type) {
      return std::find(activePopups.begin(), activePopups.end(), std::type_index(type)) != activePopups.end();
    };
    // Run when the shop closes. If the loot box or victory popup is still listed underneath, the
    // money display is switched on for it again.
    if (holds(typeid(LootBoxViewModel)) || holds(typeid(VictoryViewModel))) {
      if (auto* topBar = Screen<TopBarViewModel>()) topBar->Model->ShowMoney.Value(true);
    }
  }));
  openOnTop = false;
}

// Initialize comes before Open so the board has its data when it appears.
void UIManager::ShowLeaderBoard(Callback onPopupClosed) {
  auto* board = Screen<LeaderBoardViewModel>();
  if (!board) return;
  board->Model->CloseAction = std::move(onPopupClosed);
  board->Model->Initialize();
  MuteShopPopupAudio();
  board->Open({});
}

// --- The other screens ---

void UIManager::ShowRateUsPopup(Callback onPopupClosed) {
  OpenWithCloseAction<RateUsViewModel>(&Models::RateUsModel::CloseAction, std::move(onPopupClosed));
}

void UIManager::ShowCommanderSpeechPopup(Callback onPopupClosed, std::string SpeechText) {
  auto* speech = Screen<CommanderSpeechViewModel>();
  if (!speech) return;
  speech->Model->CloseAction = std::move(onPopupClosed);
  speech->Model->textSpeech = std::move(SpeechText);
  // The blank layout is set from Open's callback. It is shown to players who have not bought the
  // removal of ads and hidden for the others.
  speech->Open([screen = engine::Ref(speech)] {
    CommanderSpeechViewModel* speech = screen.get();
    if (speech && speech->View()) Show(speech->View()->BlankLayout, !Models::PlayerData::NoAdsPurchased());
  });
}

// The callback is not kept, so a caller cannot learn from it when the popup closes. The reward
// counts as shown from this moment, even if the player closes the popup without taking it.
void UIManager::DailyRewardPopupOpen(Callback) {
  auto* dailyReward = Screen<DailyRewardViewModel>();
  if (!dailyReward) return;
  Models::PlayerData::SetIsDailyRewardShowed(true);
  engine::Log::Info({}, "UIMAN: " + std::to_string(dailyReward->Model->_playedDay));
  dailyReward->Open({});
}

void UIManager::GachaPopupOpen(Callback onPopupClosed) {
  OpenWithCloseAction<GachaViewModel>(&Models::GachaModel::CloseAction, std::move(onPopupClosed));
}

void UIManager::PolygonEnterPopupOpen(Callback onPopupClosed) {
  OpenWithCloseAction<PolygonEnterViewModel>(&Models::PolygonEnterModel::customCloseAction, std::move(onPopupClosed));
}

void UIManager::MissionPopupOpen(Callback onPopupClosed) {
  OpenWithCloseAction<MissionViewModel>(&Models::MissionModel::CloseAction, std::move(onPopupClosed));
}

void UIManager::MapSettingsPopupOpen(Callback onPopupClosed) {
  OpenWithCloseAction<MapSettingsViewModel>(&Models::MapSettingsModel::CloseAction, std::move(onPopupClosed));
}

void UIManager::OneYearPopupOpen(Callback onPopupClosed) {
  OpenWithCloseAction<OneYearPopUpViewModel>(&Models::OneYearPopUpModel::CloseAction, std::move(onPopupClosed));
}

void UIManager::OneYearMapOpen(Callback onPopupClosed) {
  OpenWithCloseAction<OneYearMapViewModel>(&Models::OneYearMapModel::CloseAction, std::move(onPopupClosed));
}

// Called before the end, exit-before and skull popups open. Nothing here shows the panel again;
// after the skull popup the target does it in its close callback.
void UIManager::HidePolygonCase() {
  auto* topBar = Screen<TopBarViewModel>();
  if (topBar && topBar->View()) Show(topBar->View()->polyGonCase, false);
}

// The caller writes the coin text itself after this returns.
void UIManager::PolygonEndPopupOpen(Callback onPopupClosed) {
  HidePolygonCase();
  OpenWithCloseAction<PolygonEndViewModel>(&Models::PolygonEndModel::CloseAction, std::move(onPopupClosed));
}

void UIManager::PolygonExitBeforePopupOpen(Callback onPopupClosed) {
  HidePolygonCase();
  OpenWithCloseAction<PolygonExitBeforeViewModel>(&Models::PolygonExitBeforeModel::CloseAction,
                                                  std::move(onPopupClosed));
}

void UIManager::PolygonSkullRewardPopupOpen(Callback onPopupClosed) {
  auto* skull = Screen<PolygonSkullRewardViewModel>();
  if (!skull) return;
  skull->Model->closeAction = std::move(onPopupClosed);
  HidePolygonCase();
  // CanWatchAd is set before InitializeAdState, the same order as in the defeat popup.
  skull->Model->CanWatchAd.Value(RewardedVideoLoaded());
  skull->Model->InitializeAdState();
  skull->Open({});
}

void UIManager::CrossPromoLargeWinOpen(Callback onPopupClosed) {
  auto* crossPromo = Screen<CrossPromoViewModel>();
  if (!crossPromo) return;
  crossPromo->Model->CloseAction = std::move(onPopupClosed);
  // The promotion is set up after the 1 s wait, right before it opens, not when the method is
  // called.
  StartRoutine(DelayedInvoke(kCrossPromoDelay, [screen = engine::Ref(crossPromo)] {
    CrossPromoViewModel* crossPromo = screen.get();
    if (!crossPromo) return;
    crossPromo->InitializeCrossPromo();
    crossPromo->Open({});
  }));
}

// May be called repeatedly with the same value: Opened is checked both ways, so an open popup is
// not opened twice and a closed one is not closed again.
void UIManager::ToggleNoInternetConnectionPopup(bool value) {
  auto* noInternet = Screen<NoInternetConnectionViewModel>();
  if (!noInternet) return;
  if (value && !noInternet->Model->Opened) {
    noInternet->Open({});
  } else if (!value && noInternet->Model->Opened) {
    noInternet->Close({});
  }
}

// The parameters are taken by value because the routine goes on after its caller has returned; a
// reference could dangle by then. The wait uses real time, so it also ends while the game is
// paused.
engine::Routine UIManager::DelayedInvoke(float delay, Callback callback) {
  co_await engine::WaitRealSeconds(delay);
  if (callback) callback();
}

// Installed as the view check when the screen types are registered. A popup pauses the game, and
// an animation tied to the time scale would then stand still, leaving the popup half open. Screens
// that do not pause the game keep their setting.
void UIManager::KeepPopupAnimationsUnscaled(ViewModel& viewModel, Rendal::Core::View* view) {
  auto* animated = dynamic_cast<Rendal::Views::AnimatedView*>(view);
  if (!animated) return;
  if (!IsFullScreenPopup(viewModel) && !IsOverlayPopup(viewModel)) return;
  const auto refuse = [&](const engine::Ref<Rendal::Animations::IAnimation>& animation, const char* which) {
    // The cast gives null both for a missing animation and for one of another kind, so one check
    // covers the two. The setting is changed in the animation itself, so the error is logged once
    // for it unless the setting is switched on again.
    auto* scale = dynamic_cast<Rendal::Animations::ScaleAnimation*>(animation.get());
    if (!scale || !scale->useTimeScale) return;
    LogError(engine::SimpleTypeName(typeid(viewModel)) + "'s " + which +
                       " follows the time scale, which stops while the popup pauses the game; it plays on unscaled time");
    scale->useTimeScale = false;
  };
  refuse(animated->openAnimation, "openAnimation");
  refuse(animated->closeAnimation, "closeAnimation");
}

}  // namespace Managers
