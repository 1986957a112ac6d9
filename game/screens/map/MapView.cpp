/*
 * Runs the hub map: the trail of level pins, the tutorial panels, the notification badges, the
 * buttons and the entry to the shooting range. OnEnabled refreshes what depends on saved player
 * data and wires the buttons, which OnDisabled disconnects. Initialize lays the pins out for the
 * played level, then starts PathToNextLevel, which lights the dots up to the next pin and finally
 * pops in the buttons. The trail is a fixed set of slots reused lap after lap, so a level is split
 * into a lap (levelRangeFactor) and a slot (level modulo slot count).
 */
#include "game/screens/map/MapView.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "game/foundation/AppSettings.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RemoteScreenValues.h"
#include "game/foundation/Utilities.h"
#include "game/gameplay/countdowns/DailyMissions.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/screens/awardmap/OneYearMapViewModel.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/lootbox/LootBoxManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/DelayedCalls.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/Tolvane.h"

namespace Views {
namespace {

using Models::PlayerData;
using QuillmoorGames::TolvaneModule::Tolvane;
using engine::tween::Ease;

constexpr const char* kLog = "[MapView] ";
constexpr const char* kLevelKey = "Level";
constexpr const char* kRangeRewardedPlacement = "OpenPolygonLevelRewardShow";
// Used to declare the message and to schedule it, so both must keep the same string.
constexpr const char* kFirstExitCloseMessage = "DidPolygonFirstExitClose";
constexpr double kFirstExitCloseSeconds = 5;
constexpr double kAwardTutorialSeconds = 5;
constexpr double kPathStartSeconds = 0.5;
constexpr float kHighlightSeconds = 0.25f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kPopInSeconds = 0.2f;
constexpr float kRangeFadeSeconds = 0.5f;
constexpr int kRangeRounds = 15;
// A Clip of 15 is shown as "x10".
constexpr int kRangeShownRoundsOffset = 5;  // the range's counters leave out the rounds it keeps back
constexpr std::array<int, 4> kAwardMilestones{25, 50, 75, 100};

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

template <class Widget>
void Show(const engine::Ref<Widget>& widget, bool shown) {
  if (Widget* shownWidget = widget.get()) shownWidget->sceneObject().SetActive(shown);
}

// Looks at the object's own switch, so a part can count as visible while a parent is hidden.
// Several rules below read widget state back through this.
bool Visible(engine::SceneObject object) { return object && object.activeSelf(); }

template <class Widget>
bool Visible(const engine::Ref<Widget>& widget) {
  return widget && widget->sceneObject().activeSelf();
}

void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool interactable) {
  if (engine::ui::Button* shown = button.get()) shown->setInteractable(interactable);
}

// A badge's count, in its child text.
void ShowBadge(engine::SceneObject badge, int count) {
  if (!badge) return;
  // A count of 0 hides the badge and leaves its old text alone, since the next showing writes it
  // again.
  badge.SetActive(count >= 1);
  if (count < 1) return;
  if (auto* text = badge.FindComponentInChildren<engine::ui::Text>(true)) text->setText(std::to_string(count));
}

template <class Screen>
Screen* Registered() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<Screen>() : nullptr;
}

Managers::UIManager* Ui() { return Managers::UIManager::Instance(); }

// The scene's game manager's, without making one.
int PolygonLevelUnlock() {
  const auto* game = engine::FindFirstOfType<Managers::GameManager>();
  // With no game manager in the scene the unlock level is 0, which a next level of 1 or more
  // already meets, so the range counts as unlocked.
  return game ? game->PolygonLevelUnlock : 0;
}

bool SniperMissionClaimable() {
  // One mission at its cap is enough.
  return PlayerData::SniperNoMissCount() >= PlayerData::SniperNoMissMax() ||
         PlayerData::SniperHeadShotCount() >= PlayerData::SniperHeadShotCountMax() ||
         PlayerData::SniperExplosionShotCount() >= PlayerData::SniperExplosionShotMax();
}

// The daily missions claimable now, each at its cap and not yet taken.
int DailyMissionsClaimable() {
  const auto& caps = countdowns::kMissionThresholds;  // kills, head shots, explosions, no-miss
  // Adds the four conditions as 0 or 1. With kills and head shots at their caps and the kill
  // reward already taken, the result is 1. The indices must follow the order of the caps.
  return (PlayerData::DailyDeadCount() >= caps[0] && !PlayerData::DoesDailyDeadRewardTake()) +
         (PlayerData::DailyHeadShotCount() >= caps[1] && !PlayerData::DoesDailyHeadRewardTake()) +
         (PlayerData::DailyExplosionShotCount() >= caps[2] && !PlayerData::DoesDailyExplosionRewardTake()) +
         (PlayerData::DailyNoMissCount() >= caps[3] && !PlayerData::DoesDailyNoMissRewardTake());
}

}  // namespace

void MapView::PinTrail::DeclareFields(engine::FieldList<PinTrail>& fields) {
  fields.Add("scroll", &PinTrail::scroll)
      .Add("highlight", &PinTrail::highlight)
      .Add("pinView", &PinTrail::pinView)
      .Add("indicators", &PinTrail::indicators);
}

void MapView::DeclareFields(engine::FieldList<MapView>& fields) {
  fields.Add("shopButton", &MapView::shopButton)
      .Add("continueButton", &MapView::continueButton)
      .Add("polygonLevelOpen", &MapView::polygonLevelOpen)
      .Add("OneYearButton", &MapView::OneYearButton)
      .Add("gachaButton", &MapView::gachaButton)
      .Add("dailyRewardButton", &MapView::dailyRewardButton)
      .Add("leaderBoardButton", &MapView::leaderBoardButton)
      .Add("missionOpenButton", &MapView::missionOpenButton)
      .Add("mapOpenSettingsButton", &MapView::mapOpenSettingsButton)
      .Add("missionTutoCloseButton", &MapView::missionTutoCloseButton)
      .Add("gatchaTutoCloseButton", &MapView::gatchaTutoCloseButton)
      .Add("shopTutoCloseButton", &MapView::shopTutoCloseButton)
      .Add("polygonTutoCloseButton", &MapView::polygonTutoCloseButton)
      .Add("mapScrollRect", &MapView::mapScrollRect)
      .Add("trailPoints", &MapView::trailPoints)
      .Add("loopBackPinTrail", &MapView::loopBackPinTrail)
      .Add("UnlockPolygonLevelObj", &MapView::UnlockPolygonLevelObj)
      .Add("missionNotificationObje", &MapView::missionNotificationObje)
      .Add("leaderNotificationObje", &MapView::leaderNotificationObje)
      .Add("awardNotificationObje", &MapView::awardNotificationObje)
      .Add("notificationObje", &MapView::notificationObje)
      .Add("gatchaTutorialPanel", &MapView::gatchaTutorialPanel)
      .Add("polygonTutorialPanel", &MapView::polygonTutorialPanel)
      .Add("polygonTimeTutorialPanel", &MapView::polygonTimeTutorialPanel)
      .Add("shopTutorialPanel", &MapView::shopTutorialPanel)
      .Add("missionTutorialPanel", &MapView::missionTutorialPanel)
      .Add("oneYearTutorialPanel", &MapView::oneYearTutorialPanel)
      .Add("PolygonLevelUnlockText", &MapView::PolygonLevelUnlockText)
      .Add("PolygonLevelRemainingText", &MapView::PolygonLevelRemainingText)
      .Add("PolygonAdIcon", &MapView::PolygonAdIcon)
      .Add("PolygonFreeIcon", &MapView::PolygonFreeIcon);
}

void MapView::DeclareMessages(engine::MessageList& messages) {
  messages.Add(kFirstExitCloseMessage, &MapView::DidPolygonFirstExitClose);
}

// --- Remote values and mission state ---

int MapView::TutorialOpenLevelFireBase(std::string_view tutorialKey, int ShowLevelId) {
  return Utilities::TutorialOpenLevelFireBase(tutorialKey, ShowLevelId);
}

bool MapView::showLeaderBoard() {
  // Keeps the answer in a field because PathToNextLevel reads it later without asking again.
  showLeaderBoardVal = Utilities::showLeaderBoard();
  return showLeaderBoardVal;
}

// A claimable sniper mission takes precedence and gives 0. The result is 1 only when a daily
// mission is claimable and no sniper mission is; 0 also covers the case where nothing is
// claimable.
int MapView::IsMissionReward() {
  if (SniperMissionClaimable()) return 0;
  return DailyMissionsClaimable() > 0 ? 1 : 0;
}

void MapView::ChekMissionNotifCount() {
  // The sniper kill mission has no row on the sniper page and is not counted.
  const int count = (PlayerData::SniperHeadShotCount() >= PlayerData::SniperHeadShotCountMax()) +
                    (PlayerData::SniperNoMissCount() >= PlayerData::SniperNoMissMax()) +
                    (PlayerData::SniperExplosionShotCount() >= PlayerData::SniperExplosionShotMax()) +
                    DailyMissionsClaimable();
  // The count runs from 0 to 7, three sniper and four daily missions. Beyond the number shown,
  // ShowTutorials uses this badge's visibility to decide on the mission panel.
  ShowBadge(missionNotificationObje, count);
}

void MapView::ChekAwardNotifCount() {
  const int start = PlayerData::CanBuyOneYearLevel();
  const int level = PlayerData::LastPlayedLevel();
  // The match is exact: with a start of 10, level 60 hits the milestone 50 and shows 1, while
  // level 61 shows nothing. The milestones differ, so the count is at most 1.
  const auto count = std::count_if(kAwardMilestones.begin(), kAwardMilestones.end(),
                                   [&](int milestone) { return start + milestone == level; });
  ShowBadge(awardNotificationObje, static_cast<int>(count));
}

// Finds the highest league the player's total experience reaches and badges it once when it is
// above the last one notified. Without a leader board, or below the first threshold, currentLeague
// stays null and the badge is hidden.
void MapView::checkRankRewardNotif() {
  currentLeague = nullptr;
  if (auto* board = Registered<ViewModels::LeaderBoardViewModel>()) {
    std::vector<std::shared_ptr<Models::LeagueItem>> leagues;
    leagues.reserve(board->allLeagues.size());
    for (const auto& league : board->allLeagues) {
      if (std::shared_ptr<Models::LeagueItem> item = league.get()) leagues.push_back(std::move(item));
    }
    // The thresholds are summed in rank order below, so the leagues must be sorted first. The sort
    // works on a local list and leaves the board's own order untouched.
    std::stable_sort(leagues.begin(), leagues.end(), [](const auto& a, const auto& b) { return a->rankID < b->rankID; });
    const long long xp = PlayerData::AllTimeXp();
    long long threshold = 0;
    for (const auto& league : leagues) {
      // Each threshold is the step from the league before, not a total. With steps 100, 200 and
      // 300 and 350 points, the sums are 100, 300 and 600, so the second league is reached.
      threshold += league->leagueTresholdXp;
      if (threshold > xp) break;
      currentLeague = league;
    }
  }
  if (!currentLeague) {
    Show(leaderNotificationObje, false);
    return;
  }
  const bool newLeague = PlayerData::NotificationRankId() < currentLeague->rankID;
  Show(leaderNotificationObje, newLeague);
  if (!newLeague) return;
  if (auto* text = leaderNotificationObje ? leaderNotificationObje.FindComponentInChildren<engine::ui::Text>(true) : nullptr) {
    text->setText("1");
  }
  // Saving the rank makes this a one-time notice: the next check finds no newer league and hides
  // the badge.
  PlayerData::SetNotificationRankId(currentLeague->rankID);
}

void MapView::OneYearPopUpShow(bool value) {
  // `value` tells whether the popup has been shown before. That, or a switched-off anniversary
  // button, just hides the panel.
  if (value || !Utilities::AppSettings::AnniversaryMapButton) {
    Show(oneYearTutorialPanel, false);
    return;
  }
  if (Managers::UIManager* ui = Ui()) ui->OneYearPopupOpen(nullptr);
  Show(oneYearTutorialPanel, true);
  // On the screen manager: a routine of the map would end with the map's object.
  if (Managers::UIManager* ui = Ui()) {
    ui->StartRoutine(ui->DelayedInvoke(static_cast<float>(kAwardTutorialSeconds),
                                       lifetime().Guard([this] { Show(oneYearTutorialPanel, false); })));
  }
  // From here on the calls in OnEnabled and OnDisabled take the hiding branch above.
  PlayerData::SetDidOneYearPopUpOpen(true);
}

// --- Showing ---

void MapView::OnCreate() {
  // The layout code computes slot numbers as level modulo count, so the keys must be exactly 0 to
  // count - 1. Keys 0, 1 and 3 give a count of 3 with slot 2 missing, and the trail is cleared.
  // Finding every number in that range also proves there is no key outside it, because the count
  // is the same.
  const int count = static_cast<int>(trailPoints.size());
  std::string missing;
  for (int slot = 0; slot < count; ++slot) {
    if (!trailPoints.count(slot)) missing += (missing.empty() ? "" : ", ") + std::to_string(slot);
  }
  if (count == 0) {
    engine::Log::Error({}, std::string(kLog) + "The trail has no pin slots; the map shows no trail");
  } else if (!missing.empty()) {
    engine::Log::Error({}, std::string(kLog) + "The trail's " + std::to_string(count) + " pin slots are not numbered 0.." +
                               std::to_string(count - 1) + " (" + missing + " missing); the map shows no trail");
    trailPoints.clear();
  }
}

// Decides which tutorial panels show and hides the buttons that would compete with them. OnEnabled
// passes true for the flag, which holds the range panel back while the first-exit mark is set;
// Initialize passes false and ignores that mark.
void MapView::ShowTutorials(int level, bool rangePanelNeedsFirstExitCleared) {
  const int gacha = TutorialOpenLevelFireBase(kGatchaTutorialKey, kGatchaTutorialLevel);
  const int range = TutorialOpenLevelFireBase(kPolygonTutorialKey, kPolygonTutorialLevel);
  const int shop = TutorialOpenLevelFireBase(kShopTutorialKey, kShopTutorialLevel);
  const int missions = TutorialOpenLevelFireBase(kMissionTutorialKey, kMissionTutorialLevel);
  // The saved level may differ from the `level` argument. The first three panels compare `level`
  // for equality, whereas the mission panel opens from its level upwards but skips the saved
  // levels that belong to the other tutorials.
  const int last = PlayerData::LastPlayedLevel();

  const bool gachaPanel = level == gacha && !PlayerData::DidGatchaOpen();
  const bool rangePanel = level == range && !PlayerData::DidPolygonOpen() &&
                          !(rangePanelNeedsFirstExitCleared && PlayerData::DidPolygonFirstExit());
  const bool shopPanel = level == shop && !PlayerData::DidShopOpen();
  // The badge as the last check left it.
  const bool missionPanel = level >= missions && last != shop && last != gacha && last != range &&
                            !PlayerData::DidMissionOpen() && Visible(missionNotificationObje);
  Show(gatchaTutorialPanel, gachaPanel);
  Show(polygonTutorialPanel, rangePanel);
  Show(shopTutorialPanel, shopPanel);
  Show(missionTutorialPanel, missionPanel);

  // The shop panel hides three buttons, the range panel two and the gacha panel one. The matching
  // close handlers show the same sets again, so a change here needs the same change there.
  Show(missionOpenButton, !gachaPanel && !rangePanel && !shopPanel);
  Show(gachaButton, !rangePanel && !shopPanel);
  Show(polygonLevelOpen, !shopPanel);
  // Runs last because it may replace the range panel set above and bring back the buttons hidden
  // for it.
  CooldownTutorial();
}

// Applies while the range is waiting to be playable again, which it recognises by the
// remaining-time text. OnEnabled must therefore set that text before calling ShowTutorials.
void MapView::CooldownTutorial() {
  if (!Visible(PolygonLevelRemainingText)) return;
  // A panel inviting the player to the range makes no sense during the wait, so it closes and its
  // two buttons return.
  if (Visible(polygonTutorialPanel)) {
    Show(polygonTutorialPanel, false);
    Show(missionOpenButton, true);
    Show(gachaButton, true);
  }
  const int last = PlayerData::LastPlayedLevel();
  if (PlayerData::DidPolygonFirstExit() && last != TutorialOpenLevelFireBase(kShopTutorialKey, kShopTutorialLevel) &&
      last != TutorialOpenLevelFireBase(kGatchaTutorialKey, kGatchaTutorialLevel)) {
    Show(polygonTimeTutorialPanel, true);
    // DidPolygonFirstExitClose hides the panel again after 5 seconds.
    engine::CallLater(*this, kFirstExitCloseMessage, kFirstExitCloseSeconds);
  }
  // Cleared whether or not the panel was shown, so one first exit gives at most one showing.
  PlayerData::SetDidPolygonFirstExit(false);
}

void MapView::OnEnabled() {
  Show(OneYearButton, Utilities::AppSettings::AnniversaryMapButton);
  // ContinueButtonClick switches the button off, and this makes it usable again on the next
  // showing.
  SetInteractable(continueButton, true);

  const int unlock = PolygonLevelUnlock();
  // The level about to be played. With 9 as the last level and an unlock at 10, next is 10: the
  // range is playable and its lock is hidden.
  const int next = PlayerData::LastPlayedLevel() + 1;
  // During the first-day phase the level alone decides, and the result is saved. It has to be
  // written before canPlay is read below.
  if (PlayerData::IsFirstDayPolygonLevel()) PlayerData::SetCanPlayPolygonLevel(next >= unlock);
  const bool firstDay = PlayerData::IsFirstDayPolygonLevel();
  const bool canPlay = PlayerData::CanPlayPolygonLevel();
  Show(UnlockPolygonLevelObj, next < unlock);
  SetInteractable(polygonLevelOpen, canPlay);
  // After the first-day phase exactly one of the two shows: the ad icon when the range is
  // playable, the remaining time when it is not. During that phase neither does.
  Show(PolygonAdIcon, !firstDay && canPlay);
  Show(PolygonLevelRemainingText, !firstDay && !canPlay);
  // Depends on the ad icon's state, so it comes after it.
  Show(PolygonFreeIcon, Visible(PolygonAdIcon) && PlayerData::ShootingRangeFreeCount() > 0);

  // Runs before ChekMissionNotifCount, so the mission panel goes by the badge from an earlier
  // check.
  ShowTutorials(playedLevel, true);
  Show(leaderBoardButton, showLeaderBoard());
  if (engine::ui::Text* unlockText = PolygonLevelUnlockText.get()) {
    LocalizationManager* texts = LocalizationManager::Instance();
    const std::string word = texts ? texts->GetLocalizationString(kLevelKey).value_or("") : std::string();
    unlockText->setText(word + " " + std::to_string(unlock));
  }

  // These connections last until OnDisabled disconnects them. A button added here must be added to
  // the list there too.
  continueClicked_ = Screens::Wire(continueButton.get(), [this] { ContinueButtonClick(); });
  shopClicked_ = Screens::Wire(shopButton.get(), [this] { OnShopButtonClick(); });
  missionClicked_ = Screens::Wire(missionOpenButton.get(), [this] { MissionOpen(); });
  leaderBoardClicked_ = Screens::Wire(leaderBoardButton.get(), [this] { LeaderBoardButtonClick(); });
  dailyRewardClicked_ = Screens::Wire(dailyRewardButton.get(), [this] { DailyRewardButtonClick(); });
  gachaClicked_ = Screens::Wire(gachaButton.get(), [this] { GachaButtonClick(); });
  polygonClicked_ = Screens::Wire(polygonLevelOpen.get(), [this] { OpenPolygonLevel(); });
  settingsClicked_ = Screens::Wire(mapOpenSettingsButton.get(), [this] { MapOpenSettings(); });
  oneYearClicked_ = Screens::Wire(OneYearButton.get(), [this] { OneYearOpen(); });
  gatchaTutoClosed_ = Screens::Wire(gatchaTutoCloseButton.get(), [this] { GatchaTutoClose(); });
  polygonTutoClosed_ = Screens::Wire(polygonTutoCloseButton.get(), [this] { PolygonTutoClose(); });
  shopTutoClosed_ = Screens::Wire(shopTutoCloseButton.get(), [this] { ShopTutoClose(); });
  missionTutoClosed_ = Screens::Wire(missionTutoCloseButton.get(), [this] { MissionTutoClose(); });

  // The saved flag is read as the argument, so the first showing opens the popup and later ones
  // keep the panel hidden.
  OneYearPopUpShow(PlayerData::DidOneYearPopUpOpen());
  ChekMissionNotifCount();
  ChekAwardNotifCount();
  checkRankRewardNotif();
  if (auto* awardMap = Registered<ViewModels::OneYearMapViewModel>()) awardMap->SliderValue();

  if (!PlayerData::NoAdsPurchased()) {
    Tolvane::Banner().Show(std::nullopt);
    Tolvane::Banner().Load();
    // An interstitial that is already loaded is kept instead of being requested again.
    if (!Tolvane::Interstitial().IsLoaded()) Tolvane::Interstitial().Load();
  }
}

void MapView::OnDisabled() {
  Show(OneYearButton, Utilities::AppSettings::AnniversaryMapButton);
  for (engine::ScopedConnection* connection :
       {&shopClicked_, &continueClicked_, &polygonClicked_, &oneYearClicked_, &gachaClicked_, &dailyRewardClicked_,
        &leaderBoardClicked_, &missionClicked_, &settingsClicked_, &missionTutoClosed_, &gatchaTutoClosed_,
        &shopTutoClosed_, &polygonTutoClosed_}) {
    connection->Disconnect();
  }
  // OnEnabled has marked the popup as shown, so this closes a panel that is still open when the
  // map goes away.
  OneYearPopUpShow(PlayerData::DidOneYearPopUpOpen());
  if (auto* shop = Registered<ViewModels::ShopViewModel>(); shop && shop->View()) {
    Show(shop->View()->storePlayerObject, false);
  }
  // Leaving the map asks for the banner again, except for players without ads and while the
  // subscription screen is open.
  if (!PlayerData::NoAdsPurchased() && !PlayerData::IsSubscriptionOpen()) {
    engine::Log::Info({}, std::string("Tolvane.Banner.IsLoaded(Map If) : ") +
                              (Tolvane::Banner().IsLoaded() ? "True" : "False"));
    Tolvane::Banner().Show(std::nullopt);
    Tolvane::Banner().Load();
    if (!Tolvane::Interstitial().IsLoaded()) Tolvane::Interstitial().Load();
  }
  Show(PolygonFreeIcon, Visible(PolygonAdIcon) && PlayerData::ShootingRangeFreeCount() > 0);
}

// The pointer refers to the entry inside trailPoints and holds until that entry is removed. Null
// means there is no such slot.
MapView::PinTrail* MapView::Slot(int slot) {
  auto found = trailPoints.find(slot);
  return found == trailPoints.end() ? nullptr : &found->second;
}

// Lays out one lap of the trail. With 10 slots and 23 levels played, the lap is 2, the levels run
// from 20 to 29, the pins read 21 to 30, slots 0 to 2 are passed and slot 3 is next.
void MapView::Initialize(int lastPlayedLevel, std::function<void()> onContinueClicked) {
  playedLevel = lastPlayedLevel;
  continueCallback = std::move(onContinueClicked);
  const int count = static_cast<int>(trailPoints.size());
  levelRangeFactor = count > 0 ? playedLevel / count : 0;

  ShowTutorials(playedLevel, false);

  minLevel = levelRangeFactor * count;
  maxLevel = minLevel + count;
  Managers::LootBoxManager* boxes = Managers::LootBoxManager::Instance();
  auto hasBox = [boxes](int level) { return boxes && boxes->HasLootBox(level); };
  const int passedSlots = count > 0 ? playedLevel % count : 0;
  // With no slots both bounds are 0 and the body does not run, so the modulo by count is never
  // reached with 0.
  for (int level = minLevel; level < maxLevel; ++level) {
    const int slot = level % count;
    PinTrail* pin = Slot(slot);
    if (!pin) continue;
    SetHighlightState(*pin, false, false);
    LevelPinView* view = pin->pinView.get();
    if (view) {
      // Levels are counted from 0 here but shown from 1, and loot boxes are looked up by the shown
      // number.
      view->SetPinText(std::to_string(level + 1));
      view->SetLootBoxLevel(hasBox(level + 1), level < playedLevel);
    }
    const bool passed = slot < passedSlots;
    for (auto& indicator : pin->indicators) {
      if (OnOffIndicator* dot = indicator.get()) dot->SetState(passed);
    }
    if (view) view->SetState(passed);
  }
  // The path routine also brings the buttons back, so it has to start even when there is no trail
  // to draw.
  if (count == 0) {
    AnimateToNextLevel();
    return;
  }
  // Scrolls to the next level's pin, using the position stored with that slot.
  if (PinTrail* next = Slot(passedSlots)) SetScroll(next->scroll);

  PinTrail* highlighted = nullptr;
  // On the first lap the marker starts on the last passed pin, and at level 0 there is none. The
  // path later puts it on the next pin.
  if (levelRangeFactor == 0) {
    highlighted = playedLevel > 0 ? Slot(playedLevel - 1) : nullptr;
  } else {
    // On later laps an extra pin stands for the last level of the lap before: with 10 slots and
    // level 23 it reads 20. It and its dots are passed by definition.
    if (LevelPinView* loopBack = loopBackPinTrail.pinView.get()) {
      loopBack->sceneObject().SetActive(true);
      loopBack->SetPinText(std::to_string(minLevel));
      loopBack->SetLootBoxLevel(hasBox(minLevel), minLevel < playedLevel);
      loopBack->SetState(true);
    }
    for (auto& indicator : loopBackPinTrail.indicators) {
      if (OnOffIndicator* dot = indicator.get()) {
        dot->sceneObject().SetActive(true);
        dot->SetState(true);
      }
    }
    // At level 20 of 10 slots nothing in this lap is passed yet, so the marker starts on the extra
    // pin.
    highlighted = passedSlots != 0 ? Slot(passedSlots - 1) : &loopBackPinTrail;
  }
  if (highlighted) SetHighlightState(*highlighted, true, false);
  AnimateToNextLevel();
}

// Moves a pin's marker between hidden and shown. Hiding shrinks it over 0.25 s and deactivates it
// at the end; showing either sets full size at once or pops it in and leaves it pulsing.
void MapView::SetHighlightState(PinTrail& pinTrail, bool highlighted, bool animated) {
  engine::SceneObject highlight = pinTrail.highlight;
  if (!highlight) return;
  engine::Transform marker = highlight.transform();
  if (!highlighted) {
    engine::tween::Scale(marker, 0.0f, kHighlightSeconds).SetEase(Ease::InBack).OnComplete([highlight]() mutable {
      // The object may have gone by the time the tween ends, so the captured handle is tested.
      if (highlight) highlight.SetActive(false);
    });
    return;
  }
  highlight.SetActive(true);
  // A marker that is already tweening gets full size directly, without a second tween on top.
  if (!animated || engine::tween::IsTweening(marker)) {
    marker.setLocalScale({1, 1, 1});
    return;
  }
  engine::tween::Scale(marker, 1.0f, kHighlightSeconds).SetEase(Ease::OutBack).OnComplete([marker] {
    // Starts after the pop-in so the two scalings do not overlap. The loop count of -1 with Yoyo
    // swings between 1 and 1.2 without end.
    engine::tween::Scale(marker, kPulseScale, kPulseSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
  });
}

void MapView::AnimateToNextLevel() {
  // The buttons stay away while the path runs. PopInButtons returns the shop and continue buttons,
  // and the path itself returns the leader board button.
  Show(continueButton, false);
  Show(shopButton, false);
  Show(leaderBoardButton, false);
  // Ends a path from an earlier Initialize, which would otherwise light dots and pop in the
  // buttons a second time.
  StopRoutine(path_);
  path_ = StartRoutine(PathToNextLevel());
}

engine::Routine MapView::PathToNextLevel() {
  if (showLeaderBoardVal) Show(leaderBoardButton, true);
  co_await engine::WaitRealSeconds(kPathStartSeconds);
  const int count = static_cast<int>(trailPoints.size());
  // This is the case where Initialize put the marker on the extra pin, for example level 20 of 10
  // slots.
  if (levelRangeFactor >= 1 && count > 0 && playedLevel % count == 0) SetHighlightState(loopBackPinTrail, false, false);
  if (PinTrail* next = count > 0 ? Slot(playedLevel % count) : nullptr) {
    // The dots share one second: four dots wait 0.25 s each, ten wait 0.1 s. A slot without dots
    // skips the waits.
    const double step = next->indicators.empty() ? 0.0 : 1.0 / static_cast<double>(next->indicators.size());
    for (std::size_t dot = 0; dot < next->indicators.size(); ++dot) {
      next = Slot(playedLevel % count);  // the trail may not change while the path runs, but stay safe
      if (!next) break;
      if (OnOffIndicator* indicator = next->indicators[dot].get()) indicator->SetState(true);
      co_await engine::WaitRealSeconds(step);
    }
    if (PinTrail* reached = Slot(playedLevel % count)) SetHighlightState(*reached, true, true);
  }
  // Reached with or without a next pin, so the player still gets the buttons.
  PopInButtons();
}

void MapView::PopInButtons() {
  Show(shopButton, true);
  if (PlayerData::LastLeagueData() != PlayerData::LeagueData()) PlayerData::SetLastLeagueData(PlayerData::LeagueData());
  if (engine::ui::Button* shop = shopButton.get()) {
    engine::Transform place = shop->sceneObject().transform();
    // Starts from nothing so the tween to 1 has something to grow from. The continue button below
    // is handled the same way.
    place.setLocalScale({0, 0, 0});
    engine::tween::Scale(place, 1.0f, kPopInSeconds).SetEase(Ease::OutBack).SetUnscaledTime();
  }
  engine::ui::Button* next = continueButton.get();
  // Without the continue button there is no tween, and so no daily reward popup from here either.
  if (!next) return;
  next->sceneObject().SetActive(true);
  engine::Transform place = next->sceneObject().transform();
  place.setLocalScale({0, 0, 0});
  engine::tween::Scale(place, 1.0f, kPopInSeconds)
      .SetEase(Ease::OutBack)
      .SetUnscaledTime()
      .OnComplete([] {
        Managers::UIManager* ui = Ui();
        // The daily reward opens by itself once the button is in place, unless today's was taken
        // or already shown, and from the unlock level on.
        if (!ui || PlayerData::IsTodayRewardTaken() || PlayerData::IsDailyRewardShowed()) return;
        if (PlayerData::LastPlayedLevel() >= ui->DailyRewardLevelUnlock) ui->DailyRewardPopupOpen(nullptr);
      })
      .OnKill([place]() mutable {
        // A tween killed halfway would leave the button small, so full size is restored.
        if (place) place.setLocalScale({1, 1, 1});
      });
}

float MapView::Scroll() const { return mapScrollRect ? mapScrollRect->verticalNormalizedPosition() : 0.0f; }

void MapView::SetScroll(float value) {
  // The position is normalised along the scroll's length, the same measure that Scroll returns.
  if (engine::ui::ScrollView* scroll = mapScrollRect.get()) scroll->setVerticalNormalizedPosition(value);
}

// --- Buttons ---

void MapView::ContinueButtonClick() {
  if (continueCallback) continueCallback();
  // Blocks a second press while the callback's work goes on; OnEnabled allows presses again.
  SetInteractable(continueButton, false);
}

void MapView::OnShopButtonClick() {
  if (Managers::UIManager* ui = Ui()) ui->ShowShopPopup(nullptr);
}

void MapView::MissionOpen() {
  if (Managers::UIManager* ui = Ui()) ui->MissionPopupOpen(nullptr);
}

void MapView::LeaderBoardButtonClick() {
  // The flag is set before the shop popup opens, and the leader board is opened after the shop.
  PlayerData::SetIsBattlePassOpen(true);
  Managers::UIManager* ui = Ui();
  if (ui) ui->ShowShopPopup(nullptr);
  Show(leaderNotificationObje, false);
  if (ui) ui->ShowLeaderBoard(nullptr);
}

void MapView::DailyRewardButtonClick() {
  if (Managers::UIManager* ui = Ui()) ui->DailyRewardPopupOpen(nullptr);
}

void MapView::GachaButtonClick() {
  if (Managers::UIManager* ui = Ui()) ui->GachaPopupOpen(nullptr);
  // The mission button may have been hidden for the gacha tutorial, so opening the gacha brings it
  // back as closing the panel would.
  Show(missionOpenButton, true);
}

void MapView::MapOpenSettings() {
  if (Managers::UIManager* ui = Ui()) ui->MapSettingsPopupOpen(nullptr);
}

void MapView::OneYearOpen() {
  if (Managers::UIManager* ui = Ui()) ui->OneYearMapOpen(nullptr);
  Show(oneYearTutorialPanel, false);
}

void MapView::GatchaTutoClose() {
  Show(gatchaTutorialPanel, false);
  Show(missionOpenButton, true);
}

void MapView::PolygonTutoClose() {
  Show(polygonTutorialPanel, false);
  Show(missionOpenButton, true);
  Show(gachaButton, true);
}

void MapView::ShopTutoClose() {
  Show(shopTutorialPanel, false);
  Show(missionOpenButton, true);
  Show(gachaButton, true);
  Show(polygonLevelOpen, true);
}

void MapView::MissionTutoClose() { Show(missionTutorialPanel, false); }

// Arrives as the delayed message sent by CooldownTutorial. Besides the timed panel it closes the
// range panel, should it be open, and returns the buttons that panel hides.
void MapView::DidPolygonFirstExitClose() {
  if (Visible(polygonTutorialPanel)) Show(polygonTutorialPanel, false);
  Show(polygonTimeTutorialPanel, false);
  Show(missionOpenButton, true);
  Show(gachaButton, true);
}

// --- Shooting range ---

void MapView::OpenPolygonLevel() {
  // There are three ways in: the enter popup during the first-day phase, a rewarded video when no
  // free runs are left, and otherwise the popup at the cost of one free run. With one run left,
  // this press takes it to 0 and the next one leads to the video.
  Managers::UIManager* ui = Ui();
  auto start = lifetime().Guard([this] { StartPolygonLevel(); });
  if (PlayerData::IsFirstDayPolygonLevel()) {
    if (ui) ui->PolygonEnterPopupOpen(start);
    return;
  }
  if (PlayerData::ShootingRangeFreeCount() <= 0) {
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->ShowRewardedVideo(start, nullptr, kRangeRewardedPlacement);
    return;
  }
  if (ui) ui->PolygonEnterPopupOpen(start);
  PlayerData::SetShootingRangeFreeCount(PlayerData::ShootingRangeFreeCount() - 1);
}

void MapView::StartPolygonLevel() {
  Managers::UIManager* ui = Ui();
  if (!ui) return;
  // The switch from map to range is handed to the fade as a callback, so the order inside it
  // matters. The guard covers the map's end during the fade.
  ui->FadeIn(nullptr, lifetime().Guard([this] {
               if (Managers::LevelManager* levels = Managers::LevelManager::Instance()) levels->LoadPolygonLevel();
               if (Managers::UIManager* manager = Ui()) manager->HideMapPolygonLevel();
               Gun* rifle = Gun::gun.get();
               // Comes before the counters are written, because they read the rifle's Clip.
               if (rifle) rifle->GunReset(kRangeRounds);
               if (auto* topBar = Registered<ViewModels::TopBarViewModel>(); topBar && topBar->View()) {
                 TopBarView& bar = *topBar->View();
                 if (rifle) {
                   const std::string rounds = "x" + std::to_string(rifle->Clip - kRangeShownRoundsOffset);
                   if (engine::ui::Text* bullets = bar.bulletIndicator.get()) bullets->setText(rounds);
                   if (engine::ui::Text* bullets = bar.bulletPolygonIndicator.get()) bullets->setText(rounds);
                 }
                 Show(bar.polyGonCase, true);
                 // Reads the first-day mark, which is cleared further down. Moving that line up
                 // would show the exit button in the first run as well.
                 Show(bar.btnPolygonExit, !PlayerData::IsFirstDayPolygonLevel());
               }
               SetInteractable(polygonLevelOpen, false);
               // Set before the free icon, which copies its visibility and adds the condition that
               // free runs remain.
               Show(PolygonAdIcon, true);
               Show(PolygonFreeIcon, Visible(PolygonAdIcon) && PlayerData::ShootingRangeFreeCount() > 0);
               // With both marks false, the next OnEnabled shows the remaining time and keeps the
               // range button off until the range becomes playable again.
               PlayerData::SetIsFirstDayPolygonLevel(false);
               PlayerData::SetCanPlayPolygonLevel(false);
             }),
             kRangeFadeSeconds, 0);
}

}  // namespace Views
