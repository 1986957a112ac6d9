#pragma once
// Managers::UIManager: the game scene's screen manager. It opens the screens of the game flow for
// their callers (filling each screen's model first, some after a fixed real-time delay), owns the
// black fade overlay of level transitions, shows and hides the hub map, and keeps the game paused
// while a full-screen popup is open.
//
//   auto* ui = Managers::UIManager::Instance();
//   ui->InitializeUi();                                       // once, at game start
//   ui->FadeIn({}, [] { ... the screen is black ... }, 1);
//   ui->ShowVictoryPopup(earned + 1000, [] { ... the player left ... }, level->isBonus);
//
// The pause rule. Every screen announces its opening (ViewModel Activated, before its view opens)
// and its closing (Deactivated, once closed). A full-screen popup (shop, defeat, victory, loot box,
// settings (exact type only), rank-up, rate-us, daily reward, cross-promotion, gacha, range end, or
// a type derived from one) is listed in activePopups when it opens and becomes the current popup:
// the popup current before it is closed, unless the shop opens on top (ShowShopOnTop). The
// no-internet overlay is listed but never current. After any opening, a non-empty list sets
// GameManager's Paused to true. Any closing removes the screen's type, and a list left empty sets
// Paused to false: also for screens outside both sets, so closing any screen while none is listed
// releases the pause. The list holds types, so a type opened twice is listed once.
//
// A pausing popup never animates on scaled time (the pause would stall it, and every request to it
// with it): such a setting is refused with an Error line when the screen is initialized, and the
// animation plays on unscaled time.
//
// Delayed openings wait in real time on this component, so they run while the game is paused and
// are not cancelled by a level change. Fades run on unscaled time and never stop one that runs.
// A screen missing from the registry is an Error line, and the operation does nothing with it.
// Main thread only.

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "game/screens/map/MapView.h"
#include "game/screens/topbar/BannerView.h"
#include "game/ui/ViewModel.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Managers {

class UIManager : public Utilities::SingletonBehaviour<UIManager> {
 public:
  using Callback = std::function<void()>;
  using ViewModel = Rendal::Core::ViewModel<>;

  // Remote values read by InitializeUi.
  static constexpr std::string_view kDailyRewardOpenLevelKey = "DailyRewardOpenLevel";
  static constexpr std::string_view kShowIntersVictoryScreenKey = "ShowIntersVictoryScreen";

  static void DeclareFields(engine::FieldList<UIManager>& fields);

  // The two sets of the pause rule.
  static bool IsFullScreenPopup(const ViewModel& viewModel);
  static bool IsOverlayPopup(const ViewModel& viewModel);
  // The screens' view check (set at registration): a popup that pauses the game keeps its view's
  // animations off the time scale; a scaled one is refused with an Error line and set to unscaled.
  static void KeepPopupAnimationsUnscaled(ViewModel& viewModel, Rendal::Core::View* view);

  // Reads the remote values, builds the screen registry (every screen hidden), paints the daily
  // reward and opens the top bar with the player's coins and next level.
  void InitializeUi();
  // Some pause-relevant screen is open.
  bool AnyPopupActive() const { return !activePopups.empty(); }

  // The overlay to black: when it is black already, onStart then onComplete at once. Otherwise
  // shown, faded in over `duration` after `delay`; onStart when the fade starts, onComplete when
  // it ends. It stays up.
  void FadeIn(Callback onStart, Callback onComplete, float duration, float delay = 0);
  // The overlay away: when it is clear already, onStart then onComplete at once. Otherwise faded
  // out, then hidden, then onComplete.
  void FadeOut(Callback onStart, Callback onComplete, float duration, float delay = 0);
  // The overlay black at once.
  void DarkScene();

  // The hub map, its continue button running `onContinueClicked`; the level indicator hides.
  void ShowMap(Callback onContinueClicked);
  // Hides the map and opens the top bar with the next level's number in white.
  void HideMap();
  // Hides the map for the shooting range: the top bar reads "Shooting Range" in green.
  void HideMapPolygonLevel();
  Views::MapView* mapView() const { return _mapView.get(); }

  // The result popups of a level. The victory credits its coins and league points at once and
  // opens after 3.5 s (a bonus level, `immediate`) or 2 s; the rank-up after 3.5 s or 1.5 s; the
  // defeat after 1 s either way. Each asks for its interstitial once it is open.
  void ShowVictoryPopup(int earnedMoney, Callback onPopupClosed, bool immediate);
  void ShowRankUpPopup(Callback onPopupClosed, bool immediate);
  void ShowDefeatPopup(Callback onPopupClosed, bool immediate);
  // The defeat popup at once, without a close callback; the argument is not read.
  void ShowDefeatPopup(const std::any& o);

  void ShowShopPopup(Callback onClosed);
  // The shop over the current popup, which stays open and current.
  void ShowShopOnTop();
  void ShowLeaderBoard(Callback onPopupClosed);
  void ShowRateUsPopup(Callback onPopupClosed);
  void ShowCommanderSpeechPopup(Callback onPopupClosed, std::string SpeechText);
  // Marks the daily reward shown and opens it; the argument is not stored.
  void DailyRewardPopupOpen(Callback onPopupClosed);
  void GachaPopupOpen(Callback onPopupClosed);
  void PolygonEnterPopupOpen(Callback onPopupClosed);
  void MissionPopupOpen(Callback onPopupClosed);
  void MapSettingsPopupOpen(Callback onPopupClosed);
  void OneYearPopupOpen(Callback onPopupClosed);
  void OneYearMapOpen(Callback onPopupClosed);
  void PolygonEndPopupOpen(Callback onPopupClosed);
  void PolygonExitBeforePopupOpen(Callback onPopupClosed);
  void PolygonSkullRewardPopupOpen(Callback onPopupClosed);
  // The cross-promotion screen after 1 s.
  void CrossPromoLargeWinOpen(Callback onPopupClosed);
  // Opens the no-internet popup when `value` and it is not open; closes it when not `value` and
  // it is open.
  void ToggleNoInternetConnectionPopup(bool value);

  // Waits `delay` seconds of real time, then runs the callback (when given).
  engine::Routine DelayedInvoke(float delay, Callback callback);

  // Scene references.
  engine::Ref<engine::ui::WidgetGroup> _fade;  // the full-screen black overlay
  engine::SceneObject FadePanel;               // shown with the overlay while it is up
  engine::Ref<Views::MapView> _mapView;
  engine::Ref<Views::BannerView> _bannerView;
  engine::SceneObject _screenBlocker;  // a touch blocker of the shooting range
  engine::Ref<engine::ui::RectTransform> InGamePanel;  // the tutorial's parent
  engine::SceneObject crossHair;                       // the scope's crosshair

  // The full-screen popup made current last (it may have closed since).
  engine::Ref<ViewModel> currentViewModel;
  // The level from which the hub map opens the daily reward on its own.
  int DailyRewardLevelUnlock = 4;
  // The types of the pause-relevant screens open now, each once.
  std::vector<std::type_index> activePopups;
  // True only while ShowShopOnTop opens the shop.
  bool openOnTop = false;
  // Whether the victory screen asks for the interstitial (so skipping a level does not).
  bool showIntersVictoryScreen = false;
  // An explosion happened in the level: the next victory adds its bonus.
  bool isExplosionHappened = false;

 protected:
  void OnCreate() override;

 private:
  void OnViewModelActivated(ViewModel* viewModel);
  void OnViewModelDeactivated(ViewModel* viewModel);
  void ReadDailyRewardOpenLevel();
  void HidePolygonCase();
  void MuteShopPopupAudio();

  engine::ScopedConnection activated_;
  engine::ScopedConnection deactivated_;
};

}  // namespace Managers
