// The league board over its shipped object file, with leagues made in the test, on a stepped clock
// with the game paused under it: the league arithmetic, the track's rows and page, the three claims
// and the close; and the rank table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/LeagueData.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Utilities.h"
#include "game/screens/UIManager.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/leaderboard/RankManager.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/tests/NamedRank.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/tests/FakeMediation.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/tests/SilentFirebaseAnalytics.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace {

using Screens::testing::ShippedContent;

using Category = Models::LeagueRewardItemCategory;
using Models::GatchBoxType;
using Models::PlayerData;
using QuillmoorGames::FendrelModule::Fendrel;
using QuillmoorGames::TolvaneModule::Tolvane;
using QuillmoorGames::TolvaneModule::testing::FakeMediationService;
using ViewModels::LeaderBoardViewModel;
using Views::RankItemElement;

// The events sent to the Firebase service, as "RankUp_Visit <action>".
class RecordingFirebase : public QuillmoorGames::OndrelModule::testing::SilentFirebaseAnalytics {
 public:
  // Flattens an event into one line, such as "RankUp_Visit Level=1 RankUp_Action=Claim", so a test
  // can compare it as a string. Only text parameters are written; values of other types are
  // skipped, and without parameters the line is just the name.
  void SendCustom(std::string_view name, const QuillmoorGames::OndrelModule::EventParameters* parameters) override {
    std::string line(name);
    if (parameters) {
      for (const auto& [key, value] : *parameters) {
        if (const auto* text = std::get_if<std::string>(&value)) line += " " + key + "=" + *text;
      }
    }
    events.push_back(line);
  }
  std::vector<std::string> events;
};

// The constructor with defaults lets the tables below name only what matters: {Category::Coin,
// 250} is a full reward with no box, no item and the name "Coins".
struct RewardSpec {
  RewardSpec(Category category = Category::Coin, int amount = 0, GatchBoxType box = GatchBoxType::None,
             std::string item = {}, std::string name = "Coins")
      : category(category), amount(amount), box(box), item(std::move(item)), name(std::move(name)) {}
  Category category;
  int amount;
  GatchBoxType box;
  std::string item;  // an item file, for weapons and armors
  std::string name;
};

// A template because a league's own reward, its ad reward and its battle pass reward are separate
// types that take the same fields.
template <class Reward>
engine::AssetRef<Reward> MakeReward(const RewardSpec& spec) {
  auto reward = std::make_shared<Reward>();
  reward->category = spec.category;
  reward->amount = spec.amount;
  reward->gatchBoxType = spec.box;
  reward->rewardName = spec.name;
  reward->rewardImage = engine::AssetRef<engine::render::Sprite>("League/Icons/Reward");
  // Without a path the item reference stays unset, as it must for coins, keys and the other
  // rewards that are not items.
  if (!spec.item.empty()) reward->rewardItem = engine::AssetRef<Models::ItemData>(spec.item);
  return engine::AssetRef<Reward>(std::shared_ptr<Reward>(reward));
}

// `span` is the distance from the league before, not a total. Spans of 0, 100 and 200 put the
// leagues at 0, 100 and 300 points.
struct LeagueSpec {
  LeagueSpec(int rankID, int span, RewardSpec reward = {}, std::optional<RewardSpec> ad = {}, RewardSpec pass = {})
      : rankID(rankID), span(span), reward(std::move(reward)), ad(std::move(ad)), pass(std::move(pass)) {}
  int rankID;
  int span;
  RewardSpec reward;
  std::optional<RewardSpec> ad;
  RewardSpec pass;
};

// Builds a league with one reward of each kind. Every league is called "Gold", so a test that has
// to tell leagues apart by name must rename one, as the saving test does.
engine::AssetRef<Models::LeagueItem> MakeLeague(const LeagueSpec& spec) {
  auto league = std::make_shared<Models::LeagueItem>();
  league->rankID = spec.rankID;
  league->leagueOrder = spec.rankID;
  league->leagueName = "Gold";
  league->leagueTresholdXp = spec.span;
  league->reward = MakeReward<Models::LeagueReward>(spec.reward);
  // The flag and the reward are set together from the same optional, so a league never claims to
  // have an ad reward that is missing.
  league->hasAdRewardedItem = spec.ad.has_value();
  if (spec.ad) league->adReward = MakeReward<Models::LeagueAdReward>(*spec.ad);
  league->battlePassReward = MakeReward<Models::LeagueBattlePass>(spec.pass);
  return engine::AssetRef<Models::LeagueItem>(std::shared_ptr<Models::LeagueItem>(league));
}

// Sets up the ads, the shop, the string table and the screens around the board, each in the order
// its start needs. Leagues are not set here: a test gives its own through UseLeagues or UseSpans
// before it opens the board.
class LeagueTest : public ::testing::Test {
 protected:
  LeagueTest() : engine_(ShippedContent()) {
    FakeMediationService& fake = FakeMediationService::Instance();
    // The fake has to be registered before Tolvane is initialised, and it reports itself ready
    // only after that, as a real ad network would answer later.
    Tolvane::RegisterService(&fake);
    QuillmoorGames::CavishModule::Cavish::Instance().Initialize();
    Fendrel::Instance().Initialize();
    Tolvane::Instance().Initialize();
    fake.report(QuillmoorGames::Toskel::InitializationResult::Initialized);
    QuillmoorGames::OndrelModule::Ondrel::RegisterService(&firebase_);

    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    auto* shop = Managers::ShopManager::Instance();
    // The catalogue is filled before the shop is initialised. Only weapon 2 and armour 103 are in
    // it; the test of an unknown weapon depends on 5 being absent.
    shop->shopEntries["2"] = Entry("Items/Weapon_2", Enumerations::ShopItemCategory::SniperGun);
    shop->shopEntries["103"] = Entry("Items/Armor_103", Enumerations::ShopItemCategory::Armor);
    shop->Initialize();

    engine::SceneObject root = engine::SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Shop", "LeaderBoard"});
    module_->InitializeModule();
    board_ = module_->Get<LeaderBoardViewModel>();
    // A ticket pays for an ad reward without an ad, so the count starts at zero and the ad tests
    // really reach the ad.
    PlayerData::SetRewardedTicketCount(0);
    // Stops scaled time, so opening, page turns and timers only progress if they run on real time.
    engine_.time().timeScale = 0;
  }

  static Models::ShopItemModel Entry(const std::string& item, Enumerations::ShopItemCategory category) {
    Models::ShopItemModel entry;
    entry.item = engine::AssetRef<Models::ItemData>(item);
    entry.category = category;
    return entry;
  }

  // Replaces the board's own leagues. Rows already made by an earlier opening are not touched
  // here; the next opening refreshes them.
  void UseLeagues(const std::vector<LeagueSpec>& leagues) {
    board_->allLeagues.clear();
    for (const LeagueSpec& league : leagues) board_->allLeagues.push_back(MakeLeague(league));
  }
  // Leagues of rankID 0, 1, ... with these spans and coin rewards.
  void UseSpans(const std::vector<int>& spans) {
    std::vector<LeagueSpec> leagues;
    for (std::size_t i = 0; i < spans.size(); ++i) leagues.emplace_back(static_cast<int>(i), spans[i]);
    UseLeagues(leagues);
  }

  // The 0.6 s are real time and cover the 0.1 s the board waits before it turns the track.
  void Open() {
    ui_->ShowLeaderBoard({});
    engine_.RunFor(0.6);
  }
  void Close() {
    board_->CloseLeaderBoard();
    engine_.RunFor(1);
  }
  engine::ui::PagedScrollView& Track() { return *board_->View()->ScrollSnap(); }
  // Finds a row by its page, which is the league's place on the track and not its rankID; the two
  // differ as soon as the IDs do not start at 0.
  RankItemElement& Row(int index) { return *Track().Page(index).FindComponent<RankItemElement>(); }
  static bool Shown(engine::SceneObject object) { return object && object.activeInHierarchy(); }
  static bool Shown(const engine::Component* widget) { return widget && Shown(widget->sceneObject()); }
  static std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? text->text() : "<none>"; }
  static float Fill(const RankItemElement& row) { return row.ProgressImage->fillAmount(); }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  RecordingFirebase firebase_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  LeaderBoardViewModel* board_ = nullptr;
};

// --- League arithmetic ---

TEST_F(LeagueTest, TheCurrentLeagueIsTheLastOneReachedAndTheFirstWhenNoneIs) {
  struct Case {
    std::vector<int> spans;
    int xp;
    int league;
  };
  const Case cases[] = {
      {{0, 100, 200, 400}, 0, 0},   {{0, 100, 200, 400}, 99, 0},  {{0, 100, 200, 400}, 100, 1},
      {{0, 100, 200, 400}, 299, 1}, {{0, 100, 200, 400}, 300, 2}, {{0, 100, 200, 400}, 700, 3},
      {{0, 100, 200, 400}, 5000, 3}, {{50, 100}, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "xp " << c.xp << " over " << c.spans.size() << " leagues");
    UseSpans(c.spans);
    PlayerData::SetAllTimeXp(c.xp);
    // GetCurrentRank can return null, as the empty list at the end shows, so the test stops here
    // before it reads through the result.
    ASSERT_TRUE(board_->GetCurrentRank());
    EXPECT_EQ(board_->GetCurrentRank()->rankID, c.league);
  }

  // The leagues count in rankID order, whatever order the list gives them in.
  UseLeagues({{2, 200}, {0, 0}, {1, 100}});
  PlayerData::SetAllTimeXp(150);
  EXPECT_EQ(board_->GetCurrentRank()->rankID, 1);
  EXPECT_EQ(board_->GetNextRank()->rankID, 2);
  EXPECT_EQ(board_->GetNextRank(board_->GetNextRank())->rankID, 2) << "the last league is its own next";
  // The start is the running total up to and including the league, 0 + 100. The end asked for
  // league 2 is its own span of 200 and not the total of 300, which makes the two results
  // different in kind.
  EXPECT_EQ(board_->CalculateStartXp(1), 100);
  EXPECT_EQ(board_->CalculateEndXp(2), 200);

  UseLeagues({});
  // With no leagues at all there is no current league, and callers have to expect null.
  EXPECT_EQ(board_->GetCurrentRank(), nullptr);
}

// The text gives the points since the current league was reached over the span of the next one.
// With spans 0, 100, 200 and 150 points that is 50 of 200, a fill of 0.25.
TEST_F(LeagueTest, TheBoardShowsTheWayToTheNextLeague) {
  struct Case {
    std::vector<int> spans;
    int xp;
    std::string text;
    float fill;
  };
  // At the top the last league is its own next, so 1000 points read 1000 - 300 = 700 over its own
  // span of 200 and the fill stops at 1.
  const Case cases[] = {
      {{0, 100, 200}, 150, "50/200 XP", 0.25f},
      {{0, 100, 200}, 100, "0/200 XP", 0},
      {{50, 100}, 20, "0/100 XP", 0},      // none reached: the first league, nothing of the way
      {{0, 100, 0}, 150, "50/0 XP", 1},    // the top league has no span: full, no division by 0
      {{0, 100, 200}, 1000, "700/200 XP", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UseSpans(c.spans);
    PlayerData::SetAllTimeXp(c.xp);
    Open();
    EXPECT_EQ(TextOf(board_->RankProgressText), c.text);
    EXPECT_FLOAT_EQ(board_->progressImage->fillAmount(), c.fill);
    // This text shows the player's total points, not the part counted towards the next league.
    EXPECT_EQ(board_->View()->LeagueText()->text(), std::to_string(c.xp));
    EXPECT_EQ(TextOf(board_->CurrentRankNameText), "Gold") << "the league's name through the string table";
    Close();
  }
}

// Adding 0 points must still set the current league and its name on the victory view. Adding 15 to
// 90 gives 105, which crosses the threshold of 100 and has to change name and picture.
TEST_F(LeagueTest, SavingLeagueDataAddsXpAndShowsTheLeagueReached) {
  UseSpans({0, 100, 200});
  auto& model = *board_->Model;
  PlayerData::SetAllTimeXp(90);
  // Gives league 1 its own picture and name, since all leagues made here are otherwise "Gold" and
  // the change would not be visible.
  board_->allLeagues[1].get()->leagueImage = engine::AssetRef<engine::render::Sprite>("League/Icons/Silver");
  board_->allLeagues[1].get()->leagueName = "Silver";
  model.SaveLeagueData(0);
  EXPECT_EQ(PlayerData::AllTimeXp(), 90);
  EXPECT_EQ(model.currentLeague->rankID, 0);
  EXPECT_EQ(board_->View()->rankTextVictory->text(), "Gold");

  model.SaveLeagueData(15);
  EXPECT_EQ(PlayerData::AllTimeXp(), 105);
  EXPECT_EQ(model.currentLeague->rankID, 1);
  EXPECT_EQ(board_->View()->rankTextVictory->text(), "Silver");
  EXPECT_EQ(board_->View()->rankImagesUI[0]->sprite(), "League/Icons/Silver");
}

// --- The track ---

TEST_F(LeagueTest, EachRowFillsItsLineByTheWayBetweenItsLeagues) {
  // Spans 0, 100, 200, 0, 400: the leagues are reached at 0, 100, 300, 300 and 700.
  const std::vector<int> spans = {0, 100, 200, 0, 400};
  // Written out by hand instead of summed from the spans, so an error in the summing cannot hide
  // by being in the test as well.
  const int reachedAt[] = {0, 100, 300, 300, 700};
  struct Case {
    const char* name;
    int xp;
    int row;
    float fill;
  };
  // A row's line is half full when its league is just reached; the lower half belongs to the way
  // there, the upper half to the way on. At 150 points row 1 is 50/200 past its league, 0.5 + 0.25
  // = 0.75. At 250 points row 2 is 150/200 of the way there, 0.75 - 0.5 = 0.25, and below half-way
  // it stays at 0.
  const Case cases[] = {
      {"reached, next reached too", 150, 0, 1},
      {"reached, half-way to the next", 200, 1, 1},
      {"just reached", 100, 1, 0.5f},
      {"reached, a quarter of the way", 150, 1, 0.75f},
      {"unreached, in the second half of the way", 250, 2, 0.25f},
      {"unreached, in the first half", 150, 2, 0},
      {"unreached league of no span", 299, 3, 0},
      {"reached, the next league of no span", 300, 2, 1},
      {"last row, reached", 700, 4, 1},
  };
  UseSpans(spans);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SetAllTimeXp(c.xp);
    Open();
    RankItemElement& row = Row(c.row);
    // Reaching the exact threshold counts as reached, which the row at 100 points relies on.
    const bool reached = c.xp >= reachedAt[c.row];
    EXPECT_FLOAT_EQ(Fill(row), c.fill);
    // The points still missing are shown only for a league not yet reached, while both claim
    // buttons work only once it is.
    EXPECT_EQ(Shown(row.XpArea), !reached);
    EXPECT_EQ(row.ClaimButton->interactable(), reached);
    EXPECT_EQ(row.BPClaimButton->interactable(), reached);
    if (reached) {
      EXPECT_EQ(row.lineImage->color(), (engine::Color{0, 1, 0, 1}));
    }
    // The text is written for reached leagues too and then goes negative, for example 100 - 150 =
    // -50, but its area is hidden in that case.
    EXPECT_EQ(row.XpText->text(), std::to_string(reachedAt[c.row] - c.xp));
    Close();
  }
  // Rows are made once and then refreshed in place.
  EXPECT_EQ(Track().PageCount(), 5);
  // The first row has no league before it and refers to itself, so code that reads the neighbour
  // always finds one.
  EXPECT_EQ(Row(0).Before(), Row(0).Model());
  EXPECT_EQ(Row(3).Before()->rankID, 2);
}

// At 40 of 50 points the rule for unreached rows would give 0.8 - 0.5 = 0.3. The first row has no
// earlier league to start a line from, so it stays at 0.
TEST_F(LeagueTest, TheFirstRowShowsNoLowerLineBeforeItsLeagueIsReached) {
  UseSpans({50, 100});
  PlayerData::SetAllTimeXp(40);
  Open();
  EXPECT_FLOAT_EQ(Fill(Row(0)), 0);
  EXPECT_FALSE(Row(0).ClaimButton->interactable());
}

// An entry "0A", the ad reward of league 0, counts as something claimed just as "0" does, so
// "0A,2" leads to league 1. When every league has an entry, the track stays on the page it was
// showing.
TEST_F(LeagueTest, TheTrackTurnsToTheFirstLeagueWithNothingClaimedWhilePaused) {
  struct Case {
    const char* claimed;
    int shownBefore;
    int page;
  };
  const Case cases[] = {{"", 0, 1}, {"0,0A,1", 0, 2}, {"1", 2, 0}, {"0A,2", 0, 1}, {"0,1,2", 1, 1}};
  UseSpans({0, 100, 200});
  // The first opening makes the rows; before it there would be no pages for SetCurrentPage to
  // select.
  Open();
  Close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claimed);
    PlayerData::SetRankRewardedIDs(c.claimed);
    // Puts the track on a known page first, so the check at 0.05 s can tell that it has not turned
    // yet.
    Track().SetCurrentPage(c.shownBefore);
    ui_->ShowLeaderBoard({});
    engine_.RunFor(0.05);
    EXPECT_EQ(Track().CurrentPage(), c.shownBefore) << "the turn waits 0.1 s";
    engine_.RunFor(0.6);
    // By now 0.65 s have passed, enough for the wait of 0.1 s and the turn itself.
    EXPECT_EQ(Track().CurrentPage(), c.page);
    EXPECT_FALSE(Track().moving());
    Close();
  }
}

// The IDs 3, 5 and 7 differ from the row numbers 0, 1 and 2, so mixing up the two would show. A
// plain ID in the list stands for the league's reward and the same ID with "A" for its ad reward.
TEST_F(LeagueTest, ARowShowsWhatIsClaimedAndTheAdRewardInPlaceOfTheFirst) {
  const RewardSpec coins{Category::Coin, 100, GatchBoxType::None, "", "Coins"};
  const RewardSpec keys{Category::Key, 3, GatchBoxType::None, "", "Keys"};
  UseLeagues({{3, 0, coins, keys}, {5, 100, coins, keys}, {7, 100, coins}});
  PlayerData::SetRankRewardedIDs("3,3A,5");
  // The leagues are reached at 0, 100 and 200 points, so 500 makes every row open to claim.
  PlayerData::SetAllTimeXp(500);
  Open();
  EXPECT_TRUE(Shown(Row(0).ClaimedObject));
  EXPECT_EQ(TextOf(Row(0).RewardCountText), "1/1 Reward");

  EXPECT_FALSE(Shown(Row(1).ClaimedObject));
  // League 5 has "5" but not "5A" in the list, so the ad button takes the place of the claim
  // button and the row shows the ad reward's text.
  EXPECT_TRUE(Shown(Row(1).ClaimAdButton.get()));
  EXPECT_FALSE(Shown(Row(1).ClaimButton.get()));
  EXPECT_EQ(TextOf(Row(1).rewardName), "3 Keys") << "the ad reward, its name as stored";
  EXPECT_EQ(TextOf(Row(1).RewardCountText), "1/1 Reward");

  EXPECT_FALSE(Shown(Row(2).ClaimedObject));
  EXPECT_EQ(TextOf(Row(2).rewardName), "100 Coins");
  EXPECT_EQ(TextOf(Row(2).RewardCountText), "1/1 Reward") << "no ad reward";
  Close();

  // Claiming swaps the claim button for the ad's, with the league reward's own name.
  PlayerData::SetRankRewardedIDs("");
  Open();
  EXPECT_EQ(TextOf(Row(0).RewardCountText), "0/1 Reward");
  Row(0).ClaimButton->Click();
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "3");
  EXPECT_TRUE(Shown(Row(0).ClaimAdButton.get()));
  EXPECT_FALSE(Shown(Row(0).ClaimButton.get()));
  EXPECT_EQ(TextOf(Row(0).rewardName), "Coins");
  // League 7 has no ad reward, so one claim completes the row. The list then reads "3,7", in the
  // order of the claims.
  Row(2).ClaimButton->Click();
  EXPECT_TRUE(Shown(Row(2).ClaimedObject));
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "3,7");
}

// --- Claims ---

struct Effects {
  // Everything a claim can pay, so that a whole snapshot is compared and a reward that also
  // touches some other counter is noticed.
  int coins = 0, keys = 0, common = 0, uncommon = 0, rare = 0, range = 0, tickets = 0;
  bool goldenBullet = false, missionsX2 = false, noAds = false;
  std::string equipped;  // the item id selected through the shop
};

// Reads all effects from the player data except `equipped`, which isn't stored there for this
// purpose; the claim test fills it from the shop's selection signal.
Effects Now() {
  Effects now;
  now.coins = PlayerData::Coin();
  now.keys = PlayerData::KeyCount();
  now.common = PlayerData::CommonBoxCount();
  now.uncommon = PlayerData::UnCommonBoxCount();
  now.rare = PlayerData::RareBoxCount();
  now.range = PlayerData::ShootingRangeFreeCount();
  now.tickets = PlayerData::RewardedTicketCount();
  now.goldenBullet = PlayerData::DidGoldenBullet();
  now.missionsX2 = PlayerData::DidMissionRewX2();
  now.noAds = PlayerData::NoAdsPurchased();
  return now;
}

// One reached league per category and track. Each row takes a snapshot, applies the expected
// change to it, claims twice and compares, which covers both the amount and that a second tap adds
// nothing.
TEST_F(LeagueTest, EachClaimPaysItsCategoryOnceAndListsTheLeague) {
  // Within this test the name hides the fixture's Track(); Row() still reaches the scroll view.
  enum class Track { League, Pass };
  struct Case {
    const char* name;
    Track track;
    RewardSpec reward;
    // Changes a copy of the state before the claim. An empty function means that nothing may
    // change, which is stricter than leaving the row out.
    std::function<void(Effects&)> expect;
  };
  // The box of no kind, the bundle offer and the golden bullet on the league track pay nothing,
  // yet their claims are still listed and reported like the others.
  const Case cases[] = {
      {"coins", Track::League, {Category::Coin, 250}, [](Effects& e) { e.coins += 250; }},
      {"keys", Track::League, {Category::Key, 2}, [](Effects& e) { e.keys += 2; }},
      {"common cases", Track::League, {Category::Box, 2, GatchBoxType::Common}, [](Effects& e) { e.common += 2; }},
      {"uncommon cases", Track::Pass, {Category::Box, 1, GatchBoxType::Uncommon}, [](Effects& e) { e.uncommon += 1; }},
      {"rare cases", Track::League, {Category::Box, 3, GatchBoxType::Rare}, [](Effects& e) { e.rare += 3; }},
      {"a box of no kind", Track::League, {Category::Box, 3, GatchBoxType::None}, [](Effects&) {}},
      {"range runs", Track::League, {Category::ShootingRange, 2}, [](Effects& e) { e.range += 2; }},
      {"tickets", Track::Pass, {Category::RewardedTicket, 4}, [](Effects& e) { e.tickets += 4; }},
      {"doubled missions", Track::League, {Category::MissionsReward}, [](Effects& e) { e.missionsX2 = true; }},
      {"golden bullet on the pass", Track::Pass, {Category::GoldenBullet}, [](Effects& e) { e.goldenBullet = true; }},
      {"golden bullet on the league track", Track::League, {Category::GoldenBullet}, [](Effects&) {}},
      {"a bundle offer", Track::Pass, {Category::BundleOffer}, [](Effects&) {}},
      {"no ads", Track::League, {Category::NoAds}, [](Effects& e) { e.noAds = true; }},
      {"no ads on the pass", Track::Pass, {Category::NoAds}, [](Effects& e) { e.noAds = true; }},
      {"a weapon", Track::League, {Category::SniperGun, 1, GatchBoxType::None, "Items/Weapon_2"},
       [](Effects& e) { e.equipped = "2"; }},
      {"an armor on the pass", Track::Pass, {Category::Armor, 1, GatchBoxType::None, "Items/Armor_103"},
       [](Effects& e) { e.equipped = "103"; }},
  };
  // One reached league per case, rankID = its index.
  std::vector<LeagueSpec> leagues;
  // A span of 0 for each league keeps every threshold at 0, so all rows can be claimed without any
  // points.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    LeagueSpec league{static_cast<int>(i), 0};
    (cases[i].track == Track::League ? league.reward : league.pass) = cases[i].reward;
    leagues.push_back(league);
  }
  UseLeagues(leagues);
  Open();
  std::string equipped;
  // The handler writes to `equipped` by reference. The connection is declared after it and so ends
  // first, and the handler can't run on a string that is gone.
  engine::ScopedConnection selected = Managers::ShopManager::ItemSelected().Connect(
      [&](Enumerations::ShopItemCategory, const std::string& id) { equipped = id; });
  std::vector<std::string> leagueList, passList;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Cleared for each row, so a selection made by an earlier weapon is not taken for this row's.
    equipped.clear();
    firebase_.events.clear();
    Effects expected = Now();
    c.expect(expected);
    RankItemElement& row = Row(static_cast<int>(i));
    engine::ui::Button* claim = (c.track == Track::League ? row.ClaimButton : row.BPClaimButton).get();
    // The first click has to be accepted, or the rest of the row would only prove that nothing
    // happened.
    ASSERT_TRUE(claim->Click());
    claim->Click();  // a second tap pays nothing more

    Effects now = Now();
    now.equipped = equipped;
    EXPECT_EQ(now.coins, expected.coins);
    EXPECT_EQ(now.keys, expected.keys);
    EXPECT_EQ(now.common, expected.common);
    EXPECT_EQ(now.uncommon, expected.uncommon);
    EXPECT_EQ(now.rare, expected.rare);
    EXPECT_EQ(now.range, expected.range);
    EXPECT_EQ(now.tickets, expected.tickets);
    EXPECT_EQ(now.goldenBullet, expected.goldenBullet);
    EXPECT_EQ(now.missionsX2, expected.missionsX2);
    EXPECT_EQ(now.noAds, expected.noAds);
    EXPECT_EQ(now.equipped, expected.equipped);
    (c.track == Track::League ? leagueList : passList).push_back(std::to_string(i));
    // Both lists are checked after each claim, so a pass reward written to the league list is
    // caught, and the other way round. The IDs have to appear in the order of claiming.
    EXPECT_EQ(PlayerData::RankRewardedIDs(), Utilities::JoinIds(leagueList));
    EXPECT_EQ(PlayerData::RankBPRewardedIDs(), Utilities::JoinIds(passList));
    const std::string action = c.track == Track::League ? "Claim" : "ClaimedBAttlePass";
    // One event in all, although the button was tapped twice.
    EXPECT_EQ(firebase_.events, std::vector<std::string>{"RankUp_Visit Level=1 RankUp_Action=" + action});
    if (c.reward.category == Category::Coin) {
      // A coin claim also has to refresh the top bar, which keeps its own copy of the balance.
      EXPECT_EQ(module_->Get<ViewModels::TopBarViewModel>()->Model->Money.Value(), PlayerData::Coin());
    }
  }
}

// League 1 starts at 100 points, so 99 is the last value at which all three of its claims must be
// refused.
TEST_F(LeagueTest, ClaimsWaitForTheLeagueAndTheCloseButtonIsHeldAfterOne) {
  UseLeagues({{0, 0}, {1, 100, {Category::Key, 1}, RewardSpec{Category::Key, 1}, {Category::Key, 1}}});
  PlayerData::SetAllTimeXp(99);
  Open();
  const int keys = PlayerData::KeyCount();
  // Calls the handlers directly, past the disabled buttons, so that the refusal has to come from
  // the handlers' own check.
  Row(1).getReward();
  Row(1).getAdReward();
  Row(1).GetBattlePasssReward();
  EXPECT_EQ(PlayerData::KeyCount(), keys) << "league 1 is not reached";
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "");

  Row(0).ClaimButton->Click();
  engine::ui::Button* close = board_->View()->CloseButton();
  // The close button is blocked by the claim. The checks at 1.7 s and 1.8 s bracket the 1.75 s it
  // takes to come back.
  EXPECT_FALSE(close->interactable());
  engine_.RunFor(1.7);
  EXPECT_FALSE(close->interactable());
  engine_.RunFor(0.1);
  EXPECT_TRUE(close->interactable()) << "1.75 s of real time while the game is paused";
}

// Weapon 5 is not among the fixture's catalogue entries. The error names the missing ID, and the
// claim is listed and reported all the same, so the row does not stay open.
TEST_F(LeagueTest, AWeaponTheCatalogueLacksIsAnErrorAndTheClaimGoesOn) {
  UseLeagues({{0, 0, {Category::SniperGun, 1, GatchBoxType::None, "Items/Weapon_5"}}});
  Open();
  engine::LogCapture log;
  Row(0).getReward();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "5 : NullRankItem"));
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "0");
  EXPECT_EQ(firebase_.events.back(), "RankUp_Visit Level=1 RankUp_Action=Claim");
}

// Goes through every way an ad claim can end: no ad loaded, an ad closed early, an ad watched to
// the end, a repeat, and a ticket. Only the watched ad and the ticket pay the two rare cases.
TEST_F(LeagueTest, TheAdRewardIsPaidAndListedOnlyForATicketOrAWatchedAd) {
  FakeMediationService& fake = FakeMediationService::Instance();
  UseLeagues({{0, 0, {Category::Coin, 10}, RewardSpec{Category::Box, 2, GatchBoxType::Rare, "", "Rare Case"}}});
  // The league's own reward is already claimed, which is the state in which the ad reward is on
  // offer.
  PlayerData::SetRankRewardedIDs("0");
  Open();
  RankItemElement& row = Row(0);
  const int rare = PlayerData::RareBoxCount();

  // No ad loaded: nothing shown, nothing paid, still to claim.
  fake.rewardedVideo.isLoaded = false;
  row.getAdReward();
  EXPECT_EQ(PlayerData::RareBoxCount(), rare);
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "0");

  // An ad that is closed before the reward: the same.
  fake.rewardedVideo.isLoaded = true;
  engine::LogCapture ads;
  row.getAdReward();
  // The placement is put together from the reward's name and the league's name, so renaming either
  // changes what is asked for.
  EXPECT_TRUE(ads.ContainsFragment("Show(RankAdReward-Rare Case-Gold)"));
  // False means that the ad was closed without earning the reward; the claim has to stay open so
  // the player can try again.
  fake.rewardedVideo.closed.Emit(false);
  EXPECT_EQ(PlayerData::RareBoxCount(), rare);
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "0");
  EXPECT_FALSE(Shown(row.ClaimedObject));

  // A watched ad pays, lists and reports.
  row.getAdReward();
  // Asking for the ad pays nothing yet. The payment and the "0A" entry come with the closing
  // signal, which carries true for a watched ad.
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "0") << "nothing before the ad is watched";
  fake.rewardedVideo.closed.Emit(true);
  EXPECT_EQ(PlayerData::RareBoxCount(), rare + 2);
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "0,0A");
  EXPECT_TRUE(Shown(row.ClaimedObject));
  EXPECT_EQ(firebase_.events.back(), "RankUp_Visit Level=1 RankUp_Action=Rewarded_Claim");
  row.getAdReward();
  EXPECT_EQ(PlayerData::RareBoxCount(), rare + 2) << "once";

  // A ticket pays at once and asks for no ad.
  PlayerData::SetRankRewardedIDs("0");
  // With tickets in hand the claim takes that way first. One of two is spent and the balance rises
  // by another two cases, to four above the start.
  PlayerData::SetRewardedTicketCount(2);
  engine::LogCapture ticket;
  row.getAdReward();
  EXPECT_EQ(PlayerData::RewardedTicketCount(), 1);
  EXPECT_EQ(PlayerData::RareBoxCount(), rare + 4);
  EXPECT_EQ(PlayerData::RankRewardedIDs(), "0,0A");
  // The capture starts just before this claim, so the ads shown earlier in the test can't be in
  // it.
  EXPECT_FALSE(ticket.ContainsFragment("Show(RankAdReward"));
}

// --- The generated board ---

TEST_F(LeagueTest, TheGeneratedBoardHoldsItsRowsWithPointsRisingToTheTop) {
  UseSpans({0, 100});
  Open();
  board_->OrderBoard();
  ASSERT_EQ(board_->elements.size(), 10u);
  const std::vector<std::string> names = LeaderBoardViewModel::DefaultNames();
  ASSERT_EQ(names.size(), 29u);
  // Larger than any points used here, so the first row passes the comparison.
  int previous = 1 << 30;
  for (std::size_t i = 0; i < board_->elements.size(); ++i) {
    Views::LeaderBoardItemElement& row = *board_->elements[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(row.LeaderBoardPosId(), static_cast<int>(i) + 1);
    EXPECT_EQ(row.LeaderBoardOrder()->text(), std::to_string(i + 1) + ".");
    EXPECT_NE(std::find(names.begin(), names.end(), row.Name()->text()), names.end());
    // The two values must differ, so exactly one of the arrows is shown in each row.
    EXPECT_NE(Shown(row.XpUpIndicator()), Shown(row.XpDownIndicator()));
    const int points = std::stoi(row.XpPoint()->text());
    EXPECT_LT(points, previous);
    previous = points;
  }
  const int top = std::stoi(board_->elements[0]->XpPoint()->text());
  // The last row has 0 points and nine steps lead up from it, so 18 and 54 are what steps of 2 and
  // of 6 points would give.
  EXPECT_GE(top, 18);
  EXPECT_LE(top, 54);
  EXPECT_EQ(board_->elements[9]->XpPoint()->text(), "0");
  EXPECT_TRUE(Shown(board_->View()->leaguesButton.sceneObject())) << "the marker shows";

  // A second call has to keep the ten rows and not append ten more.
  board_->OrderBoard();
  EXPECT_EQ(board_->elements.size(), 10u) << "made once";
  board_->ShowWithAnim();
  // The rows appear by animation; after 5 s even the last one has to be fully opaque.
  engine_.RunFor(5);
  EXPECT_FLOAT_EQ(board_->elements[9]->FindComponent<engine::ui::WidgetGroup>()->alpha(), 1);
  board_->DestroyBoard();
  EXPECT_TRUE(board_->elements.empty());
}

// --- Closing ---

TEST_F(LeagueTest, ClosingStopsOnlyTheBoardsTweensAndTheShopUnderIt) {
  UseSpans({0, 100});
  PlayerData::SetIsBattlePassOpen(true);
  ui_->ShowShopPopup({});
  engine_.RunFor(0.6);
  Open();
  engine::SceneObject other = engine::SceneObject::Create("Other");
  // Belongs to no screen and runs for 10 s of real time, so it is still going after the close
  // unless someone stopped all tweens.
  engine::tween::Scale(other.transform(), 2.0f, 10).SetUnscaledTime();
  board_->Model->SetAnimState(board_->View()->leaguesButton, false, false, 1);
  // Makes sure there is a tween to stop; otherwise the later check would pass without proving
  // anything.
  ASSERT_TRUE(engine::tween::IsTweening(board_->View()->leaguesButton));

  board_->View()->CloseButton()->Click();
  EXPECT_FALSE(PlayerData::IsBattlePassOpen());
  // Checked before any frame runs, so the tween has to be stopped by the click itself and can't
  // move a widget of a closing view.
  EXPECT_FALSE(engine::tween::IsTweening(board_->View()->leaguesButton));
  EXPECT_TRUE(engine::tween::IsTweening(other.transform()));
  engine_.RunFor(1);
  EXPECT_FALSE(board_->View()->IsActive());
  EXPECT_FALSE(module_->Get<ViewModels::ShopViewModel>()->View()->IsActive());
}

// The flag is kept in the player data and could still be on from an earlier run; constructing the
// model alone has to clear it.
TEST(LeagueModel, MadeAtStartItClearsTheBoardsOpenFlag) {
  engine::Engine engine;
  PlayerData::SetIsBattlePassOpen(true);
  Models::LeaderBoardModel model;
  EXPECT_FALSE(PlayerData::IsBattlePassOpen());
}

// --- The rank table ---

TEST(RankTable, ALevelTakesTheNearestLowerRankOrTheFirst) {
  engine::Engine engine;
  using Screens::testing::NamedRank;
  auto* ranks = Managers::RankManager::Instance();
  ranks->_rankItems = {{1, NamedRank::Ref("a", "A")}, {10, NamedRank::Ref("b", "B")}, {30, NamedRank::Ref("c", "C")}};
  const std::map<int, std::string> expected = {{0, "a"}, {9, "a"}, {10, "b"}, {29, "b"}, {30, "c"}, {100, "c"}};
  for (const auto& [level, id] : expected) {
    SCOPED_TRACE(level);
    EXPECT_EQ(ranks->GetRank(level)->Id(), id);
  }
  std::shared_ptr<Models::RankItem> before, after;
  // Progress means that this very level brought a new rank. Going from 9 to 10 changes "a" to "b";
  // going from 10 to 11 stays within "b" and gives false.
  EXPECT_TRUE(ranks->TryGetRankProgress(10, before, after));
  EXPECT_EQ(before->Id(), "a");
  EXPECT_EQ(after->Id(), "b");
  EXPECT_FALSE(ranks->TryGetRankProgress(11, before, after));

  // Two entries of equal ids are one rank.
  ranks->_rankItems = {{1, NamedRank::Ref("a", "A")}, {5, NamedRank::Ref("a", "A again")}};
  // Level 5 has an entry of its own, but ranks are compared by ID, so this is no promotion.
  EXPECT_FALSE(ranks->TryGetRankProgress(5, before, after));

  // An empty table: an Error when the manager starts, and no rank for any level.
  ranks->_rankItems.clear();
  EXPECT_EQ(ranks->GetRank(3), nullptr);
  EXPECT_FALSE(ranks->TryGetRankProgress(3, before, after));
  engine::LogCapture log;
  engine::SceneObject::Create("Ranks").AddComponent<Managers::RankManager>();
  // The check for an empty table runs when the component starts, which takes a frame.
  engine.RunFrame(0.02);
  EXPECT_TRUE(log.ContainsFragment("the rank table is empty"));
}

// Loads the real data and checks what the board relies on: ten leagues, a badge for each, an item
// behind every weapon or armour reward, and not one error or warning while loading.
TEST(RankTable, TheShippedTableAndLeaguesLoad) {
  engine::Engine engine(ShippedContent());
  engine::LogCapture log;
  EXPECT_TRUE(engine::BuiltinResources::Load<Models::RankItem>("League/Ranks/Recruit"));
  std::vector<std::shared_ptr<Models::LeagueItem>> leagues;
  for (int i = 0; i < 10; ++i) {
    auto league = engine::BuiltinResources::Load<Models::LeagueItem>("League/League_" + std::to_string(i));
    // Stops at the first league that does not load, because the loop below reads through each
    // pointer.
    ASSERT_TRUE(league) << i;
    leagues.push_back(league);
  }
  std::set<Category> categories;
  int zeroSpans = 0;
  for (const auto& league : leagues) {
    zeroSpans += league->leagueTresholdXp == 0;
    // Looks at a league's three rewards through their common base type. A league need not have an
    // ad reward, so null is skipped.
    for (const Models::LeagueReward* reward :
         {static_cast<const Models::LeagueReward*>(league->reward.get().get()),
          static_cast<const Models::LeagueReward*>(league->adReward.get().get()),
          static_cast<const Models::LeagueReward*>(league->battlePassReward.get().get())}) {
      if (!reward) continue;
      categories.insert(reward->category);
      if (reward->category == Category::SniperGun || reward->category == Category::Armor) {
        EXPECT_TRUE(reward->rewardItem.get()) << league->leagueName;
      }
    }
    EXPECT_TRUE(league->leagueBadgeTemplate.get()) << league->leagueName;
  }
  // At least one shipped league has no span, so the cases above that must not divide by zero come
  // up with real data as well.
  EXPECT_GE(zeroSpans, 1);
  EXPECT_EQ(categories.size(), 11u) << "every category is some league's reward";
  EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), 0u);
}

}  // namespace
