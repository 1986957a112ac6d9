#pragma once
// Views::MapView: the hub map between levels, held by the screen manager. A page of N level pins
// (the slots 0..N-1 of trailPoints) shows the levels page * N + 1 .. page * N + N, where page is
// the played level L / N; on every page after the first the loop-back pin stands for level
// page * N. Initialize lays the page out, highlights the last played pin, scrolls to the next
// one, lights the path to it dot by dot over 1 s of real time and highlights it, and then pops in
// the shop and continue buttons. The continue button runs the callback Initialize stored, once
// per showing. The map also carries the buttons to the meta screens, their one-time tutorial
// panels (at remotely configured levels) and the badges of the missions, award and league
// buttons, and keeps the banner ad up while it shows.
//
//   ui->ShowMap([] { ... fade out, next level ... });   // active, then Initialize(LastPlayedLevel)
//
// A trail that lacks one of the slots 0..N-1 is refused with an Error line when the map wakes;
// at run time a missing slot skips its scroll, highlight and path, and the buttons still pop in.
// The pin highlights' tweens run on game time; the path and the buttons' pop-in on real time.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "game/foundation/LeagueData.h"
#include "game/screens/map/LevelPinView.h"
#include "platform/base/Signal.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Component.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class MapView : public engine::Component {
 public:
  // One pin slot of the trail.
  struct PinTrail {
    static void DeclareFields(engine::FieldList<PinTrail>& fields);

    // The trail's vertical normalized scroll (0 bottom, 1 top) that brings this pin into view.
    float scroll = 0;
    // The marker on the current pin, scaled and pulsed.
    engine::SceneObject highlight;
    engine::Ref<LevelPinView> pinView;
    // The path dots from the previous pin to this one.
    std::vector<engine::Ref<OnOffIndicator>> indicators;
  };

  // The remote tutorial levels' keys and defaults.
  static constexpr std::string_view kGatchaTutorialKey = "GatchaTutorialOpenLevel";
  static constexpr int kGatchaTutorialLevel = 9;
  static constexpr std::string_view kPolygonTutorialKey = "PolygonTutorialOpenLevel";
  static constexpr int kPolygonTutorialLevel = 10;
  static constexpr std::string_view kShopTutorialKey = "ShopTutorialOpenLevel";
  static constexpr int kShopTutorialLevel = 7;
  static constexpr std::string_view kMissionTutorialKey = "MissionTutorialOpenMinLevel";
  static constexpr int kMissionTutorialLevel = 21;

  static void DeclareFields(engine::FieldList<MapView>& fields);
  static void DeclareMessages(engine::MessageList& messages);

  // Lays out the page of `lastPlayedLevel` (L) and starts the path animation; the continue button
  // will run `onContinueClicked`.
  void Initialize(int lastPlayedLevel, std::function<void()> onContinueClicked);
  // The remote level of a one-time tutorial; `ShowLevelId` when it does not read.
  static int TutorialOpenLevelFireBase(std::string_view tutorialKey, int ShowLevelId);
  // The league button's remote switch, kept in showLeaderBoardVal; a failed read keeps the last.
  bool showLeaderBoard();
  // The missions page to open: 0 (sniper) when a sniper mission can be claimed, else 1 (daily)
  // when a daily one can, else 0.
  static int IsMissionReward();

  // The badges: claimable missions; the award map's milestone; a newly reached league.
  void ChekMissionNotifCount();
  void ChekAwardNotifCount();
  void checkRankRewardNotif();
  // The award popup's first showing (once per installation, and only with the award map on).
  void OneYearPopUpShow(bool value);
  // The shooting range's entry: the enter popup (first day, or a free entry) or a rewarded ad.
  void OpenPolygonLevel();
  // Behind a 0.5 s fade: the range level, its 15 rounds and the range's top bar.
  void StartPolygonLevel();
  void SetHighlightState(PinTrail& pinTrail, bool highlighted, bool animated);
  void AnimateToNextLevel();

  // The buttons' handlers.
  void ContinueButtonClick();
  void OnShopButtonClick();
  void MissionOpen();
  void LeaderBoardButtonClick();
  void DailyRewardButtonClick();
  void GachaButtonClick();
  void MapOpenSettings();
  void OneYearOpen();
  void GatchaTutoClose();
  void PolygonTutoClose();
  void ShopTutoClose();
  void MissionTutoClose();
  // Run by name 5 s of game time after the range's cooldown tutorial shows.
  void DidPolygonFirstExitClose();

  // The trail's vertical normalized scroll position.
  float Scroll() const;
  void SetScroll(float value);

  // Buttons.
  engine::Ref<engine::ui::Button> shopButton;
  engine::Ref<engine::ui::Button> continueButton;
  engine::Ref<engine::ui::Button> polygonLevelOpen;
  engine::Ref<engine::ui::Button> OneYearButton;
  engine::Ref<engine::ui::Button> gachaButton;
  engine::Ref<engine::ui::Button> dailyRewardButton;
  engine::Ref<engine::ui::Button> leaderBoardButton;
  engine::Ref<engine::ui::Button> missionOpenButton;
  engine::Ref<engine::ui::Button> mapOpenSettingsButton;
  engine::Ref<engine::ui::Button> missionTutoCloseButton;
  engine::Ref<engine::ui::Button> gatchaTutoCloseButton;
  engine::Ref<engine::ui::Button> shopTutoCloseButton;
  engine::Ref<engine::ui::Button> polygonTutoCloseButton;
  // The trail.
  engine::Ref<engine::ui::ScrollView> mapScrollRect;
  std::map<int, PinTrail> trailPoints;
  PinTrail loopBackPinTrail;
  // The shooting range button's lock overlay.
  engine::SceneObject UnlockPolygonLevelObj;
  // Badges, each with a child text showing the count; notificationObje is the case loot box's.
  engine::SceneObject missionNotificationObje;
  engine::SceneObject leaderNotificationObje;
  engine::SceneObject awardNotificationObje;
  engine::SceneObject notificationObje;
  // One-time tutorial panels.
  engine::SceneObject gatchaTutorialPanel;
  engine::SceneObject polygonTutorialPanel;
  engine::SceneObject polygonTimeTutorialPanel;
  engine::SceneObject shopTutorialPanel;
  engine::SceneObject missionTutorialPanel;
  engine::SceneObject oneYearTutorialPanel;
  // The shooting range's unlock level and cooldown (written by the range's countdown).
  engine::Ref<engine::ui::Text> PolygonLevelUnlockText;
  engine::Ref<engine::ui::Text> PolygonLevelRemainingText;
  // The range's entry costs a rewarded ad / a free entry is left.
  engine::Ref<engine::ui::Image> PolygonAdIcon;
  engine::Ref<engine::ui::Image> PolygonFreeIcon;

  // Run-time state.
  std::function<void()> continueCallback;
  int playedLevel = 0;
  int levelRangeFactor = 0;  // the page
  int minLevel = 0;
  int maxLevel = 0;
  // The league found by the league badge's check (none when no league is reached).
  std::shared_ptr<const Models::LeagueItem> currentLeague;
  bool showLeaderBoardVal = false;

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Panels and buttons for the played level `level`; the range panel's rule depends on the caller.
  void ShowTutorials(int level, bool rangePanelNeedsFirstExitCleared);
  void CooldownTutorial();
  PinTrail* Slot(int slot);
  engine::Routine PathToNextLevel();
  void PopInButtons();

  engine::ScopedConnection shopClicked_, continueClicked_, polygonClicked_, oneYearClicked_, gachaClicked_,
      dailyRewardClicked_, leaderBoardClicked_, missionClicked_, settingsClicked_, missionTutoClosed_,
      gatchaTutoClosed_, shopTutoClosed_, polygonTutoClosed_;
  engine::RoutineHandle path_;
};

}  // namespace Views
