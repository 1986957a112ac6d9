/*
 * Runs the league screen in two parts. Bind turns the player's all-time XP into league rows, a
 * turned track page and a progress bar, using league indexes that refer to the order made by
 * SortedLeagues. OrderBoard generates a ranking of opponents into elements, which ShowWithAnim
 * fades in and CloseLeaderBoard makes transparent again. DestroyBoard empties that list, and only
 * an empty list makes OrderBoard generate new rows. Tweens started for the board carry the id
 * kTweens, so closing can stop them together.
 */
#include "game/screens/leaderboard/LeaderBoardViewModel.h"

#include <algorithm>
#include <utility>

#include "game/foundation/PlayerData.h"
#include "game/foundation/Utilities.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/LayoutGroup.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"

namespace ViewModels {

namespace {

using Models::PlayerData;

// Real seconds, so the page also turns while game time stands still.
constexpr float kPageTurnDelay = 0.1f;
// Multiplied by a row's index in the sorted list: index 2 is raised by 350.
constexpr float kRowRise = 175;

}  // namespace

std::vector<std::string> LeaderBoardViewModel::DefaultNames() {
  return {
      "Orlenna", "Bastevo",  "Kemrin",  "Tovalie",  "Jessaran", "Dumoric", "Marevy",  "Varnot",
      "Idrenne", "Calvosk",  "Nerrith", "Felrosk",  "Ostabel",  "Gorvich", "Lumevra", "Brastov",
      "Yelvora", "Temmik",   "Sarolde", "KoraVel",  "Halbrekt", "Ritzell", "Mirzola", "Ozzavet",
      "Pryvell", "Dovrik",   "Ömrelda", "Zarimo",   "Kestilda"};
}

namespace {

// The key is trimmed first, so stray spaces around a league name still find its text. A missing
// manager or entry gives an empty string, which blanks the label instead of showing the key.
std::string Localized(const std::string& key) {
  LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetLocalizationString(Utilities::Trimmed(key)).value_or("") : std::string();
}

void SetText(engine::ui::Text* text, std::string value) {
  if (text) text->setText(std::move(value));
}

// One call sets both arrows to opposite states, so a row that has both never shows them together.
void ShowArrows(Models::LeaderBoardItemModel& row, bool up) {
  if (engine::ui::Image* arrow = row.XpUpIndicator()) arrow->sceneObject().SetActive(up);
  if (engine::ui::Image* arrow = row.XpDownIndicator()) arrow->sceneObject().SetActive(!up);
}

}  // namespace

void LeaderBoardViewModel::DeclareFields(engine::FieldList<LeaderBoardViewModel>& fields) {
  fields.Base<Base>()
      .Add("maxFakePlayer", &LeaderBoardViewModel::maxFakePlayer)
      .Add("playerXpUpDown", &LeaderBoardViewModel::playerXpUpDown)
      .Add("leaderBoardItemTemplate", &LeaderBoardViewModel::leaderBoardItemTemplate)
      .Add("playerItemTemplate", &LeaderBoardViewModel::playerItemTemplate)
      .Add("rankItemTemplate", &LeaderBoardViewModel::rankItemTemplate)
      .Add("allLeagues", &LeaderBoardViewModel::allLeagues)
      .Add("progressImage", &LeaderBoardViewModel::progressImage)
      .Add("CurrentRankParent", &LeaderBoardViewModel::CurrentRankParent)
      .Add("NextRankParent", &LeaderBoardViewModel::NextRankParent)
      .Add("CurrentRankNameText", &LeaderBoardViewModel::CurrentRankNameText)
      .Add("NextRankNameText", &LeaderBoardViewModel::NextRankNameText)
      .Add("RankProgressText", &LeaderBoardViewModel::RankProgressText)
      .Add("randNames", &LeaderBoardViewModel::randNames);
}

// --- League arithmetic ---

std::vector<LeaderBoardViewModel::League> LeaderBoardViewModel::SortedLeagues() const {
  // Built afresh on every call, so edits to allLeagues take effect at once. Unset references are
  // dropped, which lets callers use the entries without a null check, and leagues with equal
  // rankID keep their order from allLeagues. An index into this list need not match one into
  // allLeagues.
  std::vector<League> leagues;
  leagues.reserve(allLeagues.size());
  for (const auto& league : allLeagues) {
    if (League item = league.get()) leagues.push_back(std::move(item));
  }
  std::stable_sort(leagues.begin(), leagues.end(), [](const League& a, const League& b) { return a->rankID < b->rankID; });
  return leagues;
}

LeaderBoardViewModel::League LeaderBoardViewModel::GetCurrentRank() const {
  const std::vector<League> leagues = SortedLeagues();
  if (leagues.empty()) return nullptr;
  const int xp = PlayerData::AllTimeXp();
  // Starting from the first league means XP below its threshold still gives a league; null comes
  // back only when there are none. With thresholds 0, 100 and 200 the sums are 0, 100 and 300, so
  // 250 XP gives the second league. The wider sum type keeps large thresholds from overflowing.
  League current = leagues.front();
  long long cumulative = 0;
  for (const League& league : leagues) {
    cumulative += league->leagueTresholdXp;
    if (cumulative <= xp) current = league;
  }
  return current;
}

// Matches by rankID and not by pointer, so of several leagues sharing a rankID the first index is
// returned. A null or unlisted league gives -1, which the methods built on this one pass on or
// test for.
int LeaderBoardViewModel::GetCurrentRankIndex(const League& currentRank) const {
  if (!currentRank) return -1;
  const std::vector<League> leagues = SortedLeagues();
  for (std::size_t i = 0; i < leagues.size(); ++i) {
    if (leagues[i]->rankID == currentRank->rankID) return static_cast<int>(i);
  }
  return -1;
}

int LeaderBoardViewModel::GetNextRankIndex(const League& currentRank) const {
  const int index = GetCurrentRankIndex(currentRank);
  if (index < 0) return index;
  // The last league is its own next, so the result can be used as an index without a further range
  // check.
  return index + 1 < static_cast<int>(SortedLeagues().size()) ? index + 1 : index;
}

LeaderBoardViewModel::League LeaderBoardViewModel::GetNextRank(const League& current) const {
  const int next = GetNextRankIndex(current);
  // An unlisted league comes back unchanged, and so does null.
  if (next < 0) return current;
  return SortedLeagues()[static_cast<std::size_t>(next)];
}

// The XP at which the league at currentIndex begins, its own threshold included: thresholds 0, 100
// and 200 give 100 for index 1. An index of -1 gives 0, and one past the end gives the sum of all
// thresholds.
int LeaderBoardViewModel::CalculateStartXp(int currentIndex) const {
  const std::vector<League> leagues = SortedLeagues();
  int cumulative = 0;
  for (int i = 0; i <= currentIndex && i < static_cast<int>(leagues.size()); ++i) {
    cumulative += leagues[static_cast<std::size_t>(i)]->leagueTresholdXp;
  }
  return cumulative;
}

// Despite the name this is one league's own threshold and not a running sum: with 0, 100 and 200,
// index 2 gives 200 and not 300. ShowProgress uses it as the length of the step up to that league.
int LeaderBoardViewModel::CalculateEndXp(int currentIndex) const {
  const std::vector<League> leagues = SortedLeagues();
  if (currentIndex < 0 || currentIndex >= static_cast<int>(leagues.size())) return 0;
  return leagues[static_cast<std::size_t>(currentIndex)]->leagueTresholdXp;
}

// --- Opening and closing ---

void LeaderBoardViewModel::Bind() {
  // The view must already exist here, since it is used without a check. The rows are filled before
  // a page is chosen, so the track has its pages by the time the delayed turn runs.
  Views::LeaderBoardView* shown = View();
  closeClicked_ = Screens::Wire(shown->CloseButton(), [this] { CloseLeaderBoard(); });
  if (engine::ui::Button* close = shown->CloseButton()) close->sceneObject().SetActive(true);
  UIModule* module = UIModule::Instance();
  // The money display is switched on for as long as the screen is bound; Unbind switches it off
  // again.
  if (auto* topBar = module ? module->Get<TopBarViewModel>() : nullptr) topBar->Model->ShowMoney.Value(true);

  const std::vector<League> leagues = SortedLeagues();
  std::vector<int> cumulative;
  cumulative.reserve(leagues.size());
  int total = 0;
  for (const League& league : leagues) {
    // Thresholds 0, 100 and 200 become 0, 100 and 300, and total ends as the last of them.
    total += league->leagueTresholdXp;
    cumulative.push_back(total);
  }
  SendRankUpVisit("Popup_Open");
  FillRows(leagues, cumulative, total);
  TurnToFirstUnclaimed(leagues);
  SetText(shown->LeagueText(), std::to_string(PlayerData::AllTimeXp()));
  ShowProgress();
}

void LeaderBoardViewModel::FillRows(const std::vector<League>& leagues, const std::vector<int>& cumulative, int total) {
  Views::LeaderBoardView* shown = View();
  engine::ui::PagedScrollView* track = shown->ScrollSnap();
  if (!track) return;
  for (std::size_t i = 0; i < leagues.size(); ++i) {
    const int index = static_cast<int>(i);
    // The rows are made at the first opening and then kept as the track's pages.
    if (index >= track->PageCount()) {
      Views::RankItemElement* original = rankItemTemplate.get();
      if (!original) return;
      // A page is made only for an index the track does not have yet, so reopening refills the
      // existing rows below instead of adding more.
      engine::SceneObject row = engine::Instantiate(original->sceneObject(), shown->elementsRoot);
      row.SetActive(true);
      track->AddPage(row);
    }
    engine::SceneObject page = track->Page(index);
    auto* row = page ? page.FindComponent<Views::RankItemElement>() : nullptr;
    if (!row) continue;
    // The ends of the list have no neighbour: the first row gets itself as the league before and 0
    // as the earlier sum, and the last row gets 0 as the following sum. With sums 0, 100 and 300,
    // the middle row gets 100, 0 and 300.
    const League& before = leagues[i == 0 ? 0 : i - 1];
    row->Set(leagues[i], before, total, cumulative[i], i == 0 ? 0 : cumulative[i - 1],
             i + 1 < leagues.size() ? cumulative[i + 1] : 0);
  }
}

void LeaderBoardViewModel::TurnToFirstUnclaimed(const std::vector<League>& leagues) {
  const std::vector<std::string> claimed = Utilities::SplitIds(PlayerData::RankRewardedIDs());
  if (claimed.empty()) {
    // Pages count from 0, so with nothing claimed the track turns to the second row.
    changepage(1);
    return;
  }
  for (std::size_t i = 0; i < leagues.size(); ++i) {
    const std::string id = std::to_string(leagues[i]->rankID);
    // A league counts as claimed when its rankID is listed either plain or with an A behind it, so
    // "3" and "3A" both pass over league 3. When every league is listed the page is left as it is.
    const bool listed = std::find(claimed.begin(), claimed.end(), id) != claimed.end() ||
                        std::find(claimed.begin(), claimed.end(), id + "A") != claimed.end();
    if (!listed) {
      changepage(static_cast<int>(i));
      return;
    }
  }
}

// Fills the bar with the part of the step to the next league already covered. With thresholds 0,
// 100 and 200 and 250 XP, the current league starts at 100 and the next is 200 long, so the bar
// stands at 150 / 200 = 0.75 and the text reads "150/200 XP".
void LeaderBoardViewModel::ShowProgress() {
  currentRank = GetCurrentRank();
  if (!currentRank) return;
  nextRank = GetNextRank(currentRank);
  const int xp = PlayerData::AllTimeXp();
  const int start = CalculateStartXp(GetCurrentRankIndex(currentRank));
  const int span = CalculateEndXp(GetNextRankIndex(currentRank));
  if (engine::ui::Image* fill = progressImage.get()) {
    // A league of no span is full as soon as it is passed.
    float amount = 0;
    if (xp != start) amount = span > 0 ? float(xp - start) / float(span) : (xp > start ? 1.0f : 0.0f);
    fill->setFillAmount(amount);
  }
  SetText(NextRankNameText.get(), Localized(nextRank->leagueName));
  SetText(CurrentRankNameText.get(), Localized(currentRank->leagueName));
  // XP below the first league's threshold would make the difference negative, so the text stops at
  // 0.
  SetText(RankProgressText.get(), std::to_string(std::max(0, xp - start)) + "/" + std::to_string(span) + " XP");
  ShowIcon(CurrentRankParent, currentRank, currentIcon_, currentIconOf_);
  ShowIcon(NextRankParent, nextRank, nextIcon_, nextIconOf_);
}

// Serves both icons: shown and of are the caller's own slots, holding the badge object and the
// league it was made for. The badge is rebuilt only when the league changes or the object is gone,
// so repeated openings reuse it. The league pointer is only compared, never followed.
void LeaderBoardViewModel::ShowIcon(engine::Transform parent, const League& league, engine::SceneObject& shown,
                                    const Models::LeagueItem*& of) {
  if (of == league.get() && shown) return;
  if (shown) engine::SceneObject::Destroy(shown);
  shown = {};
  // Recorded even when no badge can be made; as shown is then empty, the next call tries again.
  of = league.get();
  if (!parent || !league) return;
  if (auto badge = league->leagueBadgeTemplate.get()) {
    shown = engine::Instantiate(*badge, parent);
    shown.transform().setLocalPosition({0, 0, 0});
  }
}

void LeaderBoardViewModel::Unbind() {
  closeClicked_.Disconnect();
  UIModule* module = UIModule::Instance();
  if (auto* topBar = module ? module->Get<TopBarViewModel>() : nullptr) topBar->Model->ShowMoney.Value(false);
}

void LeaderBoardViewModel::CloseLeaderBoard() {
  PlayerData::SetIsBattlePassOpen(false);
  // Has to come before the rows are made transparent, or a fade still running would raise their
  // alpha again. It also ends the endless pulse of the league marker.
  engine::tween::KillById(kTweens);
  for (const auto& element : elements) {
    if (Views::LeaderBoardItemElement* row = element.get()) {
      if (auto* group = row->FindComponent<engine::ui::WidgetGroup>()) group->setAlpha(0);
    }
  }
  // The model hands its CloseAction back to the board's Close, so the action runs from there and
  // not from here.
  Model->Close();
  UIModule* module = UIModule::Instance();
  if (auto* shop = module ? module->Get<ShopViewModel>() : nullptr; shop && shop->Model) shop->Model->Close();
}

// --- The track's page ---

void LeaderBoardViewModel::changepage(int page) { StartRoutine(TurnPage(page)); }

engine::Routine LeaderBoardViewModel::TurnPage(int page) {
  co_await engine::WaitRealSeconds(kPageTurnDelay);
  // Looked up after the wait and not before, because the view may have gone in the meantime.
  Views::LeaderBoardView* shown = View();
  engine::ui::PagedScrollView* track = shown ? shown->ScrollSnap() : nullptr;
  if (!track) co_return;
  track->SetStartingPage(page);
  track->SetCurrentPage(page);
  track->ChangePage(page);
}

void LeaderBoardViewModel::OpenLeaderBoard() { StartRoutine(OpenAfterGameSeconds(1)); }

engine::Routine LeaderBoardViewModel::OpenAfterGameSeconds(float seconds) {
  // Game seconds, so the opening is held back for as long as game time stands still.
  co_await engine::WaitGameSeconds(seconds);
  if (auto* ui = Managers::UIManager::Instance()) ui->ShowLeaderBoard({});
}

// --- The generated board ---

void LeaderBoardViewModel::OrderBoard() {
  // Works in three steps: find the league for leagueKey, generate opponents if there are none,
  // then put the player's row in place of the opponent at playerOrder. The marker's pulse at the
  // end starts whether or not the middle steps did anything.
  Models::LeaderBoardModel& model = *Model;
  Views::LeaderBoardView* shown = View();
  model.currentLeague = nullptr;
  for (const auto& league : allLeagues) {
    League item = league.get();
    if (item && item->leagueOrder == model.leagueKey) {
      model.currentLeague = std::move(item);
      break;
    }
  }
  const League& league = model.currentLeague;
  int points = model.fakePointStart;
  engine::RandomNumbers& random = engine::RandomNumbers::Get();
  const std::vector<std::string>& names = randNames;

  if (elements.empty()) {
    // Rows are made from the bottom up: places count down while points grow. With maxFakePlayer
    // 50, the first row is place 50 with fakePointStart points, and the next is place 49 with at
    // least 2 more, so a better place always has more points.
    int position = maxFakePlayer;
    for (int i = 0; i < maxFakePlayer; ++i) {
      // The number is used directly as an index, which relies on IntBetween leaving out its upper
      // bound.
      const int drawn = random.IntBetween(0, static_cast<int>(names.size()));
      const std::string name = names.empty() ? std::string() : names[static_cast<std::size_t>(drawn)];
      Views::LeaderBoardItemElement* original = leaderBoardItemTemplate.get();
      if (!original) break;
      engine::SceneObject object = engine::Instantiate(original->sceneObject(), shown->elementsRoot);
      object.SetActive(true);
      auto* row = object.FindComponent<Views::LeaderBoardItemElement>();
      // Without a league the row is still made and kept, but its texts and place stay as the
      // template has them.
      if (league) {
        row->leagueItem = league;
        row->SetLeaderBoardPosId(position);
        SetText(row->XpPoint(), std::to_string(points));
        SetText(row->Name(), name);
        SetText(row->LeaderBoardOrder(), std::to_string(position) + ".");
        ShowArrows(*row, random.IntBetween(0, 2) == 1);
        position -= 1;
      }
      points += random.IntBetween(2, 7);
      elements.emplace_back(row);
    }
    // Best place first, so place p sits at index p - 1; the player's replacement below depends on
    // that.
    std::stable_sort(elements.begin(), elements.end(), [](const auto& a, const auto& b) {
      return a->LeaderBoardPosId() < b->LeaderBoardPosId();
    });
  }

  const int rows = static_cast<int>(elements.size());
  Views::LeaderBoardItemElement* original = playerItemTemplate.get();
  // The range check keeps the replaced index inside the list; a playerOrder of 0 therefore leaves
  // the opponents alone.
  if (league && rows > 0 && model.playerOrder >= 1 && model.playerOrder <= rows && original) {
    engine::SceneObject object = engine::Instantiate(original->sceneObject(), shown->elementsRoot);
    object.SetActive(true);
    auto* player = object.FindComponent<Views::LeaderBoardItemElement>();
    player->leagueItem = league;
    player->SetLeaderBoardPosId(model.playerOrder);
    SetText(player->XpPoint(), std::to_string(model.fakePointStart));
    SetText(player->LeaderBoardOrder(), std::to_string(model.playerOrder) + ".");
    if (engine::ui::Image* image = shown->leagueImage.get()) image->setSprite(league->leagueImage.path());
    SetText(shown->LeagueText(), std::to_string(PlayerData::AllTimeXp()));
    ShowArrows(*player, playerXpUpDown);

    // Place 3 is index 2. This holds for the ascending order of a freshly generated list; the sort
    // further down reverses it.
    const std::size_t replaced = static_cast<std::size_t>(model.playerOrder - 1);
    Views::LeaderBoardItemElement* removed = elements[replaced].get();
    // Read before the row is destroyed, because the player takes over these points. That keeps the
    // points in step with the places around the player, whatever fakePointStart put there first.
    const std::string removedPoints = removed && removed->XpPoint() ? removed->XpPoint()->text() : std::string();
    if (removed) engine::SceneObject::Destroy(removed->sceneObject());
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(replaced));
    elements.emplace_back(player);
    if (engine::ui::Text* own = player->XpPoint(); own && own->text() != removedPoints) own->setText(removedPoints);

    // Worst place first, so that the loop below leaves place 1 as the last sibling and the most
    // raised: with 50 rows it goes up by 49 * 175 = 8575.
    std::stable_sort(elements.begin(), elements.end(), [](const auto& a, const auto& b) {
      return a->LeaderBoardPosId() > b->LeaderBoardPosId();
    });
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (Views::LeaderBoardItemElement* row = elements[i].get()) {
        row->transform().SetAsLastSibling();
        engine::Vector3 at = row->transform().position();
        row->transform().setPosition({at.x, at.y + kRowRise * static_cast<float>(i), at.z});
      }
    }
    float spacing = 0;
    if (shown->elementsRoot) {
      if (auto* column = shown->elementsRoot.sceneObject().FindComponent<engine::ui::VerticalLayoutGroup>()) {
        spacing = column->spacing();
      }
      // Shifts the whole column according to the player's place: a spacing of 10 gives 45 for
      // place 30 and -55 for place 20. Without a layout group the spacing is 0 and the column goes
      // to its origin.
      shown->elementsRoot.setLocalPosition({0, spacing * (static_cast<float>(model.playerOrder) - 25.5f), 0});
    }
  }
  model.SetAnimState(shown->leaguesButton, true, true, 1.05f);
}

// The fades start together but each lasts 0.5 s longer than the one before (0.1, 0.6, 1.1 s), so
// the rows appear one after another in list order. A row without a widget group is skipped and
// does not lengthen the next fade.
void LeaderBoardViewModel::ShowWithAnim() {
  float duration = 0.1f;
  for (const auto& element : elements) {
    Views::LeaderBoardItemElement* row = element.get();
    auto* group = row ? row->FindComponent<engine::ui::WidgetGroup>() : nullptr;
    if (!group) continue;
    engine::tween::Fade(group, 1, duration).SetUnscaledTime().SetId(kTweens);
    duration += 0.5f;
  }
}

void LeaderBoardViewModel::DestroyBoard() {
  if (elements.empty()) return;
  for (const auto& element : elements) {
    if (Views::LeaderBoardItemElement* row = element.get()) engine::SceneObject::Destroy(row->sceneObject());
  }
  // Clearing the list is what lets the next OrderBoard draw new names and points.
  elements.clear();
}

// --- Shared ---

void LeaderBoardViewModel::SendRankUpVisit(std::string_view action) {
  namespace analytics = QuillmoorGames::OndrelModule;
  auto* firebase = analytics::Ondrel::Service<analytics::Services::Firebase::IFirebaseAnalyticsService>();
  // A missing service costs only the event: the warning is logged and opening the board goes on.
  if (!firebase) {
    engine::Log::Warning({}, "[LeaderBoard] no Firebase analytics service is registered; RankUp_Visit (" +
                                 std::string(action) + ") is not sent");
    return;
  }
  const analytics::EventParameters parameters = {
      {"RankUp_Action", std::string(action)},
      {"Level", std::to_string(PlayerData::LastPlayedLevel() + 1)},
  };
  firebase->SendCustom("RankUp_Visit", &parameters);
}

// Finds the board through UIModule and not through this object; null when the module, the board or
// its view is missing.
engine::ui::Button* LeaderBoardViewModel::BoardCloseButton() {
  UIModule* module = UIModule::Instance();
  auto* board = module ? module->Get<LeaderBoardViewModel>() : nullptr;
  return board && board->View() ? board->View()->CloseButton() : nullptr;
}

}  // namespace ViewModels
