/*
 * Fills four rows of widgets from one of two sets of player counters, picked by the page in view,
 * and pays what the rows offer. Tables of member and function pointers indexed by Mission let one
 * loop serve the rows, so their orders must agree. Bind wires the buttons and runs the first fill.
 * After that a page turn, a claim or a new language leads back to GetScrollSelection, which sets
 * missionDataType, has GetAllValue write the rows and then decides on the page tutorial. Claims
 * follow missionDataType, change PlayerData first and refill the rows afterwards.
 */
#include "game/screens/missions/MissionViewModel.h"

#include <array>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/CoinManager.h"
#include "game/gameplay/countdowns/DailyMissions.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"

namespace ViewModels {
namespace {

using Models::PlayerData;
using Views::MissionView;

// The cycle length shared by the ladder texts, the step target lists and the cases of
// GiveSniperReward; changing it means changing all of them.
constexpr int kLadderSteps = 5;
// Higher than both next-button orders below, so a hinted row outranks that button.
constexpr int kRowHintSortingOrder = 5;
constexpr int kNextButtonOrderDaily = 1;
constexpr int kNextButtonOrderTutorial = 3;
constexpr double kEffectSeconds = 2;
// The same number for the 1000 and the 1500 coin reward, doubled or not; it does not affect the
// amount paid.
constexpr int kFlyingCoins = 10;
constexpr const char* kMissionTutorialLevelKey = "MissionTutorialOpenMinLevel";
constexpr int kMissionTutorialLevel = 21;

// The effect templates' places in CaseFxList.
enum Effect { kCommonFx = 0, kUncommonFx = 1, kRareFx = 2, kKeyFx = 3 };

// One mission's row of widgets.
struct Row {
  // These are pointers to members, so the table holds no widgets itself; each use joins one to the
  // live view, as in shown.*row.button.
  engine::Ref<engine::ui::Button> MissionView::*button;
  engine::Ref<engine::ui::Text> MissionView::*current;
  engine::Ref<engine::ui::Text> MissionView::*target;
  engine::Ref<engine::ui::Text> MissionView::*reward;
  engine::SceneObject MissionView::*hint;
  // Its own sorting is switched on only while the row's hint shows.
  engine::Ref<engine::ui::Canvas> MissionView::*canvas;
  engine::SceneObject MissionView::*doubled;
};

// A sniper ladder in the player record.
struct Ladder {
  // Progress towards the current target. A claim subtracts the target and keeps the surplus.
  int (*count)();
  void (*setCount)(int);
  int (*target)();
  void (*setTarget)(int);
  // Claims made so far. It grows without wrapping, so each reader takes it mod kLadderSteps to
  // find the place in the cycle.
  int (*steps)();
  void (*setSteps)(int);
};

// A daily mission in the player record and what it pays.
struct Daily {
  int (*count)();
  bool (*taken)();
  void (*setTaken)(bool);
  // The stock the reward is added to; for explosions this is the key count, not a box count.
  int (*boxes)();
  void (*setBoxes)(int);
  Effect effect;
};

// In the order of the Mission enumeration: kills, head shots, explosions, no-miss.
const std::array<Row, 4> kRows{{
    {&MissionView::deadButton, &MissionView::deadCurrentValue, &MissionView::deadMaxValue,
     &MissionView::rewardDeadValue, &MissionView::deaddPanel, &MissionView::deadCanvas, &MissionView::deadX2},
    {&MissionView::headShotButton, &MissionView::headShotCurrentValue, &MissionView::headShotMaxValue,
     &MissionView::rewardHeadValue, &MissionView::headShotPanel, &MissionView::headShotCanvas, &MissionView::headShotX2},
    {&MissionView::explosionButton, &MissionView::explosionCurrentValue, &MissionView::explosionMaxValue,
     &MissionView::rewardExplosionValue, &MissionView::explosionPanel, &MissionView::explosionCanvas,
     &MissionView::explosionX2},
    {&MissionView::noMissButton, &MissionView::noMissCurrentValue, &MissionView::noMissMaxValue,
     &MissionView::rewardNoMissValue, &MissionView::noMissPanel, &MissionView::noMissCanvas, &MissionView::noMissX2},
}};

// Indexed by the Mission value, like kRows; a swapped entry would show one mission's progress and
// spend another's.
const std::array<Ladder, 4> kLadders{{
    {&PlayerData::SniperDeadCount, &PlayerData::SetSniperDeadCount, &PlayerData::SniperDeadMax,
     &PlayerData::SetSniperDeadMax, &PlayerData::SniperDeadRewardCount, &PlayerData::SetSniperDeadRewardCount},
    {&PlayerData::SniperHeadShotCount, &PlayerData::SetSniperHeadShotCount, &PlayerData::SniperHeadShotCountMax,
     &PlayerData::SetSniperHeadShotCountMax, &PlayerData::SniperHeadRewardCount, &PlayerData::SetSniperHeadRewardCount},
    {&PlayerData::SniperExplosionShotCount, &PlayerData::SetSniperExplosionShotCount, &PlayerData::SniperExplosionShotMax,
     &PlayerData::SetSniperExplosionShotMax, &PlayerData::SniperExplosionRewardCount,
     &PlayerData::SetSniperExplosionRewardCount},
    {&PlayerData::SniperNoMissCount, &PlayerData::SetSniperNoMissCount, &PlayerData::SniperNoMissMax,
     &PlayerData::SetSniperNoMissMax, &PlayerData::SniperNoMissRewardCount, &PlayerData::SetSniperNoMissRewardCount},
}};

// The reward in each entry must match the text at the same index of dailyTexts_, which
// AddRewardValues builds separately.
const std::array<Daily, 4> kDailies{{
    {&PlayerData::DailyDeadCount, &PlayerData::DoesDailyDeadRewardTake, &PlayerData::SetDoesDailyDeadRewardTake,
     &PlayerData::RareBoxCount, &PlayerData::SetRareBoxCount, kRareFx},
    {&PlayerData::DailyHeadShotCount, &PlayerData::DoesDailyHeadRewardTake, &PlayerData::SetDoesDailyHeadRewardTake,
     &PlayerData::CommonBoxCount, &PlayerData::SetCommonBoxCount, kCommonFx},
    {&PlayerData::DailyExplosionShotCount, &PlayerData::DoesDailyExplosionRewardTake,
     &PlayerData::SetDoesDailyExplosionRewardTake, &PlayerData::KeyCount, &PlayerData::SetKeyCount, kKeyFx},
    {&PlayerData::DailyNoMissCount, &PlayerData::DoesDailyNoMissRewardTake, &PlayerData::SetDoesDailyNoMissRewardTake,
     &PlayerData::UnCommonBoxCount, &PlayerData::SetUnCommonBoxCount, kUncommonFx},
}};

int Cap(std::size_t mission) { return countdowns::kMissionThresholds[mission]; }

// The taken flag is what stops a second payment, because a daily claim leaves the counter at or
// above its cap.
bool DailyClaimable(std::size_t mission) {
  const Daily& daily = kDailies[mission];
  return daily.count() >= Cap(mission) && !daily.taken();
}

// Needs no taken flag: claiming lowers the counter and sets a new target. A large surplus can
// leave the next step claimable at once.
bool SniperClaimable(std::size_t mission) { return kLadders[mission].count() >= kLadders[mission].target(); }

// Each grant passes through here, so 1500 coins become 3000 and one box becomes two while the flag
// holds.
int Doubled(int amount) { return PlayerData::DidMissionRewX2() ? amount * 2 : amount; }

int TutorialLevel() { return Views::MapView::TutorialOpenLevelFireBase(kMissionTutorialLevelKey, kMissionTutorialLevel); }

// Null when there is no UI module or no top bar, so callers test the result.
TopBarViewModel* TopBar() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<TopBarViewModel>() : nullptr;
}

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

// Switches the whole scene object that carries the widget, not just the widget; an unset reference
// is skipped.
template <class Widget>
void Show(const engine::Ref<Widget>& widget, bool shown) {
  if (Widget* shownWidget = widget.get()) shownWidget->sceneObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (engine::ui::Text* shown = text.get()) shown->setText(value);
}

// ShowHint reads claimability from the button, so GetAllValue must have set the buttons first.
bool Interactable(const engine::Ref<engine::ui::Button>& button) { return button && button->interactable(); }

}  // namespace

// Each list needs kLadderSteps entries. A claim looks up the entry for the step after it, so entry
// 0 is used when the claim count wraps, for example at 5.
MissionViewModel::MissionViewModel()
    : SniperDeadRewardStepValues{15, 17, 20, 25, 30},
      SniperHeadRewardStepValues{7, 10, 13, 15, 20},
      SniperExplosionRewardStepValues{3, 5, 7, 10, 12},
      SniperNoMissRewardStepValues{10, 13, 15, 20, 25} {}

// NoMiss leaves the switch and takes the final return, so every path yields a reference to a real
// list.
std::vector<std::string>& MissionViewModel::RewardTexts(Mission mission) {
  switch (mission) {
    case Mission::Dead: return sniperDeadRewardValues;
    case Mission::Head: return sniperHeadRewardValues;
    case Mission::Explosion: return sniperExplosionRewardValues;
    case Mission::NoMiss: break;
  }
  return sniperNoMissRewardValues;
}

std::vector<int>& MissionViewModel::StepTargets(Mission mission) {
  switch (mission) {
    case Mission::Dead: return SniperDeadRewardStepValues;
    case Mission::Head: return SniperHeadRewardStepValues;
    case Mission::Explosion: return SniperExplosionRewardStepValues;
    case Mission::NoMiss: break;
  }
  return SniperNoMissRewardStepValues;
}

// The order matters here: the starting page is set before MissionInitialize reads it, and the
// opened flag is written after the rows are filled.
void MissionViewModel::Bind() {
  MissionView& shown = *View();
  for (const Row& row : kRows) Show(shown.*row.doubled, PlayerData::DidMissionRewX2());
  deadClicked_ = Screens::Wire(shown.deadButton.get(), [this] { DeadReward(); });
  headClicked_ = Screens::Wire(shown.headShotButton.get(), [this] { HeadReward(); });
  explosionClicked_ = Screens::Wire(shown.explosionButton.get(), [this] { ExplosionReward(); });
  noMissClicked_ = Screens::Wire(shown.noMissButton.get(), [this] { NoMissReward(); });
  closeClicked_ = Screens::Wire(shown.closeButton.get(), [this] { Model->Close(); });
  tutorialCloseClicked_ = Screens::Wire(shown.missionTutoCloseButton.get(), [this] { MissionTutoClose(); });
  if (engine::ui::PagedScrollView* pages = shown.missionScrollSnap.get()) {
    pages->SetStartingPage(Views::MapView::IsMissionReward());
    // A settle on the page already filled (the pager settles after every turn, even one to where
    // it stands) would fill it again with the first opening's hints gone.
    pageSettled_ = pages->selectionChangeEnd().Connect([this](int page) {
      // Before the scope operator missionDataType names the enumeration; alone, in the comparison
      // below, it is the member holding the page last filled.
      const auto shown = page == 1 ? missionDataType::DailyReward : missionDataType::SniperMission;
      if (shown != missionDataType) GetScrollSelection();
    });
  }
  MissionInitialize();
  // The view is checked because AddRewardValues dereferences it. A language without a table leaves
  // the present texts in place.
  localeChanged_ = engine::localization::Locales::changed().Connect([this](const std::string& locale) {
    std::shared_ptr<engine::localization::StringTableCollection> texts = View() ? View()->m_StringTable.get() : nullptr;
    if (!texts) return;
    if (std::optional<Table> table = texts->GetTable(locale)) AddRewardValues(*table);
  });
  // ShowHint shows a hint only while this flag is false, so setting it before MissionInitialize
  // would suppress the hint. Later fills find it true and hide the hints.
  PlayerData::SetDidMissionOpen(true);
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (Views::MapView* map = ui ? ui->mapView() : nullptr) Show(map->missionTutorialPanel, false);
}

// The handlers capture this, so every connection made in Bind is dropped here.
void MissionViewModel::Unbind() {
  for (engine::ScopedConnection* connection : {&deadClicked_, &headClicked_, &explosionClicked_, &noMissClicked_,
                                               &closeClicked_, &tutorialCloseClicked_, &pageSettled_, &localeChanged_}) {
    connection->Disconnect();
  }
}

void MissionViewModel::MissionInitialize() {
  MissionView& shown = *View();
  engine::ui::PagedScrollView* pages = shown.missionScrollSnap.get();
  // GetScrollSelection asks the pager for its current page, so the pager is moved before any row
  // is filled.
  if (pages) pages->ChangePage(pages->StartingPage());
  std::shared_ptr<engine::localization::StringTableCollection> texts = shown.m_StringTable.get();
  std::optional<Table> table = texts ? texts->GetTable(engine::localization::Locales::selected()) : std::nullopt;
  if (table) {
    AddRewardValues(*table);
  } else {
    engine::Log::Error({}, "[MissionViewModel] The missions screen has no string table for \"" +
                               engine::localization::Locales::selected() + "\"");
  }
  // Runs even without a table, so counts, targets and buttons are still filled when the reward
  // texts cannot be.
  GetScrollSelection();
  if (pages) pages->ChangePage(Views::MapView::IsMissionReward());
}

void MissionViewModel::AddRewardValues(const Table& table) {
  // A missing word becomes empty text, so one absent key shortens a label and does not stop the
  // rest.
  auto word = [&table](const char* key) { return LocalizationManager::GetLocalizationString(table, key).value_or(""); };
  const std::string coin = word("COIN");
  const std::string cases = word("CASES");
  const std::string common = word("COMMON");
  const std::string uncommon = word("UNCOMMON");
  const std::string rare = word("RARE");
  const std::string key = word("KEY");
  // The order is that of the cases in GiveSniperReward: 1000 coins, 1500 coins, uncommon box,
  // common box, key. Changing one without the other would promise a reward that is not paid.
  const std::vector<std::string> ladder{"1K " + coin, "1.5K " + coin, uncommon + " " + cases, common + " " + cases, key};
  for (Mission mission : {Mission::Dead, Mission::Head, Mission::Explosion, Mission::NoMiss}) RewardTexts(mission) = ladder;
  MissionView& shown = *View();
  SetText(shown.rewardHeadValue, "+" + common + " " + cases);
  SetText(shown.rewardDeadValue, rare + " " + cases);
  SetText(shown.rewardNoMissValue, "+" + uncommon + " " + cases);
  // Must be stored before the refill below, which copies these texts into the rows when the daily
  // page is in view.
  dailyTexts_ = {rare + " " + cases, "+" + common + " " + cases, "+" + key, "+" + uncommon + " " + cases};
  GetScrollSelection();
}

// Can run repeatedly on the same page, since each claim ends here. A page number other than 0 or 1
// leaves the rows as they are.
void MissionViewModel::GetScrollSelection() {
  MissionView& shown = *View();
  engine::ui::PagedScrollView* pages = shown.missionScrollSnap.get();
  const int page = pages ? pages->CurrentPage() : 0;
  const int tutorialLevel = TutorialLevel();
  const bool tutorialLevelReached = PlayerData::LastPlayedLevel() >= tutorialLevel;
  if (page == 1) {
    Show(shown.missionPanel, false);
    if (engine::ui::Canvas* next = shown.nextButtonCanvas.get()) next->setSortingOrder(kNextButtonOrderDaily);
    Show(shown.closeButton, true);
    missionDataType = missionDataType::DailyReward;
    GetAllValue(missionDataType::DailyReward);
    // DidDailyMissionOpen is read here before the next line sets it; in the other order the panel
    // could never show.
    Show(shown.missionPanel2, tutorialLevelReached && !PlayerData::DidDailyMissionOpen());
    PlayerData::SetDidDailyMissionOpen(true);
  } else if (page == 0) {
    Show(shown.missionPanel2, false);
    missionDataType = missionDataType::SniperMission;
    // Must come before the hint check below, because this call is what turns the row hints on or
    // off.
    GetAllValue(missionDataType::SniperMission);
    bool hintShown = false;
    for (const Row& row : kRows) hintShown = hintShown || ((shown.*row.hint) && (shown.*row.hint).activeSelf());
    // A row hint takes precedence over the page tutorial. The tutorial hides the close button,
    // which returns through MissionTutoClose or on turning to the daily page.
    if (tutorialLevelReached && !PlayerData::DidDailyMissionOpen() && !hintShown) {
      Show(shown.missionPanel, true);
      Show(shown.closeButton, false);
      if (engine::ui::Canvas* next = shown.nextButtonCanvas.get()) next->setSortingOrder(kNextButtonOrderTutorial);
    }
  }
  if (TopBarViewModel* topBar = TopBar()) topBar->OnShowMoneyChanged(true, true);
}

// Counts the enabled buttons among the given missions and hints only when there is exactly one.
// With two claimable rows, or none, it hides the hints and returns the canvases to their inherited
// sorting.
template <std::size_t N>
void MissionViewModel::ShowHint(const Mission (&missions)[N]) {
  MissionView& shown = *View();
  int claimable = 0;
  const Row* only = nullptr;
  for (Mission mission : missions) {
    const Row& row = kRows[static_cast<std::size_t>(mission)];
    if (!Interactable(shown.*row.button)) continue;
    ++claimable;
    only = &row;
  }
  // A count of one also guarantees that only is not null when it is dereferenced below.
  if (PlayerData::LastPlayedLevel() >= TutorialLevel() && !PlayerData::DidMissionOpen() && claimable == 1) {
    Show(shown.*only->hint, true);
    if (engine::ui::Canvas* canvas = (shown.*only->canvas).get()) {
      canvas->setOverrideSorting(true);
      canvas->setSortingOrder(kRowHintSortingOrder);
    }
    return;
  }
  for (Mission mission : missions) {
    const Row& row = kRows[static_cast<std::size_t>(mission)];
    Show(shown.*row.hint, false);
    if (engine::ui::Canvas* canvas = (shown.*row.canvas).get()) canvas->setOverrideSorting(false);
  }
}

// Rewrites all the rows for one mission type. The buttons are set before ShowHint runs, since it
// counts them.
void MissionViewModel::GetAllValue(ViewModels::missionDataType type) {
  MissionView& shown = *View();
  // Every claim is switched off first, so a type with no page of its own leaves no button enabled.
  for (const Row& row : kRows) {
    if (engine::ui::Button* button = (shown.*row.button).get()) button->setInteractable(false);
  }
  if (type == missionDataType::DailyReward) {
    for (std::size_t mission = 0; mission < kRows.size(); ++mission) {
      const Row& row = kRows[mission];
      // Progress is shown no higher than the cap: with a cap of 10, a count of 13 reads 10.
      SetText(shown.*row.current, std::to_string(std::min(kDailies[mission].count(), Cap(mission))));
      SetText(shown.*row.target, std::to_string(Cap(mission)));
      if (engine::ui::Button* button = (shown.*row.button).get()) button->setInteractable(DailyClaimable(mission));
      if (mission < dailyTexts_.size()) SetText(shown.*row.reward, dailyTexts_[mission]);
    }
    Show(shown.deadPanel, true);
    Show(shown.deadTitle, false);
    Show(shown.levelTitle, true);
    if (engine::ui::Image* icon = shown.deathIcon.get()) icon->setSprite(shown.dailyDeathImage.path());
    Show(shown.remaingTimeText, true);
    ShowHint({Mission::NoMiss, Mission::Head, Mission::Explosion, Mission::Dead});
    return;
  }
  if (type != missionDataType::SniperMission) return;
  // A negative no-miss count is reset in the player record itself, so later shots count up from
  // zero.
  if (PlayerData::SniperNoMissCount() < 0) PlayerData::SetSniperNoMissCount(0);
  for (std::size_t mission = 0; mission < kRows.size(); ++mission) {
    const Row& row = kRows[mission];
    const Ladder& ladder = kLadders[mission];
    // Not limited to the target, unlike the daily count, because the surplus carries into the next
    // step.
    SetText(shown.*row.current, std::to_string(ladder.count()));
    SetText(shown.*row.target, std::to_string(ladder.target()));
    if (engine::ui::Button* button = (shown.*row.button).get()) button->setInteractable(SniperClaimable(mission));
    const std::vector<std::string>& texts = RewardTexts(static_cast<Mission>(mission));
    if (!texts.empty()) SetText(shown.*row.reward, "+" + texts[ladder.steps() % kLadderSteps]);
  }
  Show(shown.deadPanel, false);
  Show(shown.deadTitle, true);
  Show(shown.levelTitle, false);
  if (engine::ui::Image* icon = shown.deathIcon.get()) icon->setSprite(shown.sniperDeathImage.path());
  // Dead is left out because its row is hidden on this page. Its button may still have been
  // enabled above, and counting it could suppress the hint for the one visible claim.
  ShowHint({Mission::NoMiss, Mission::Head, Mission::Explosion});
  Show(shown.remaingTimeText, false);
}

void MissionViewModel::DeadReward() { Claim(Mission::Dead); }
void MissionViewModel::HeadReward() { Claim(Mission::Head); }
void MissionViewModel::ExplosionReward() { Claim(Mission::Explosion); }
void MissionViewModel::NoMissReward() { Claim(Mission::NoMiss); }

// The type is that of the last fill, so a claim pays from the page whose values the rows hold. The
// refill follows even when the claim was refused.
void MissionViewModel::Claim(Mission mission) {
  if (missionDataType == missionDataType::SniperMission) {
    ClaimSniper(mission);
  } else if (missionDataType == missionDataType::DailyReward) {
    ClaimDaily(mission);
  }
  GetScrollSelection();
}

// Pays the current step, then moves the ladder on. With 9 head shots, a target of 7 and 0 steps,
// it pays 1000 coins, sets steps to 1, leaves a count of 2 and sets the target to 10.
void MissionViewModel::ClaimSniper(Mission mission) {
  const auto index = static_cast<std::size_t>(mission);
  if (!SniperClaimable(index)) return;
  const Ladder& ladder = kLadders[index];
  const Row& row = kRows[index];
  MissionView& shown = *View();
  engine::ui::Button* button = (shown.*row.button).get();
  // Pays by the old step number, so it must run before setSteps; afterwards the player would get
  // the next step's reward.
  GiveSniperReward(ladder.steps() % kLadderSteps, button ? button->sceneObject().transform() : engine::Transform{});
  const int steps = ladder.steps() + 1;
  ladder.setSteps(steps);
  const std::vector<std::string>& texts = RewardTexts(mission);
  if (!texts.empty()) SetText(shown.*row.reward, "+" + texts[steps % kLadderSteps]);
  const int count = ladder.count();
  const int target = ladder.target();
  if (mission == Mission::NoMiss) {
    engine::Log::Info({}, "   =================  " + std::to_string(count) + "   " + std::to_string(target));
  }
  ladder.setCount(count - target);
  // Uses the raised step count: after the fifth claim 5 % 5 is 0 and the targets start again from
  // the first entry.
  const int nextTarget = StepTargets(mission)[steps % kLadderSteps];
  ladder.setTarget(nextTarget);
  SetText(shown.*row.target, std::to_string(nextTarget));
}

// The box and the taken flag are written before the effect, so a missing template or button costs
// only the animation.
void MissionViewModel::ClaimDaily(Mission mission) {
  const auto index = static_cast<std::size_t>(mission);
  if (!DailyClaimable(index)) return;
  const Daily& daily = kDailies[index];
  daily.setBoxes(daily.boxes() + Doubled(1));
  daily.setTaken(true);
  engine::ui::Button* button = (View()->*kRows[index].button).get();
  if (static_cast<std::size_t>(daily.effect) < CaseFxList.size() && button) {
    showcaseFx(CaseFxList[daily.effect], button->sceneObject().transform());
  }
}

// Expects an index already reduced to the cycle; any other value pays nothing.
void MissionViewModel::GiveSniperReward(int index, engine::Transform at) {
  auto boxes = [&](int (*count)(), void (*setCount)(int), Effect effect) {
    setCount(count() + Doubled(1));
    if (static_cast<std::size_t>(effect) < CaseFxList.size()) showcaseFx(CaseFxList[effect], at);
  };
  switch (index) {
    case 0:
    case 1: {
      PlayerData::SetCoin(PlayerData::Coin() + Doubled(index == 0 ? 1000 : 1500));
      // The top bar's model keeps its own money value, so it is given the new total after the
      // record changes.
      if (TopBarViewModel* topBar = TopBar(); topBar && topBar->Model) topBar->Model->Money.Value(PlayerData::Coin());
      // Only the flying coins need a valid transform; the payment above is already made.
      if (CoinManager* coins = CoinManager::Instance(); coins && at) {
        coins->AddCoinsHouseMission(at, kFlyingCoins, CoinManager::MoneyImage::coin);
      }
      break;
    }
    case 2: boxes(&PlayerData::UnCommonBoxCount, &PlayerData::SetUnCommonBoxCount, kUncommonFx); break;
    case 3: boxes(&PlayerData::CommonBoxCount, &PlayerData::SetCommonBoxCount, kCommonFx); break;
    case 4: boxes(&PlayerData::KeyCount, &PlayerData::SetKeyCount, kKeyFx); break;
    default: break;
  }
}

// Does nothing for an empty template. Without a transform the copy is placed at the default
// vector.
void MissionViewModel::showcaseFx(engine::SceneObject fx, engine::Transform at) {
  if (!fx) return;
  engine::SceneObject effect =
      engine::Instantiate(fx, at ? at.position() : engine::Vector3{}, engine::Quaternion::identity(), sceneObject().transform());
  // Activates the copy explicitly, so the template itself may be kept inactive.
  effect.SetActive(true);
  engine::SceneObject::Destroy(effect, kEffectSeconds);
}

// Undoes what GetScrollSelection did for the sniper page's tutorial. It records nothing, so a
// later fill still decides by DidDailyMissionOpen.
void MissionViewModel::MissionTutoClose() {
  Show(View()->missionPanel, false);
  Show(View()->closeButton, true);
}

}  // namespace ViewModels
