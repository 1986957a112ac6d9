// League board figures over the shipped board screen with 50 leagues:
//   BM_LeagueBoardOpening: the opening work once the rows exist (every row filled again, each
//     reading both claimed lists, the track's page asked for, the progress to the next league).
//     Budget: 1 ms.
//   BM_LeagueRewardClaim: one league reward of coins claimed (lists read and written, coins, the
//     top bar, the board's close button held, the analytics event). Budget: 0.2 ms.
// Half of the leagues are claimed; the console is quiet.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GameTypes.h"
#include "game/foundation/LeagueData.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"

namespace {

constexpr int kLeagues = 50;

engine::ApplicationSettings ShippedContent() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

template <class Reward>
engine::AssetRef<Reward> Coins(int amount) {
  auto reward = std::make_shared<Reward>();
  reward->category = Models::LeagueRewardItemCategory::Coin;
  reward->amount = amount;
  reward->rewardName = "Coins";
  return engine::AssetRef<Reward>(std::shared_ptr<Reward>(reward));
}

// The board of the shipped screen file with 50 leagues of 100 XP, opened once; the player has
// reached every league and claimed the first 25.
struct Board {
  Board() : engine(ShippedContent()) {
    engine::Log::SetConsoleEnabled(false);
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    engine::SceneObject root = engine::SceneObject::Create("UI");
    module = root.AddComponent<UIModule>();
    auto file = engine::BuiltinResources::Load<engine::ObjectFile>("Screens/LeaderBoard");
    module->viewModels.push_back(engine::Instantiate(*file).FindComponent<Rendal::Core::ViewModel<>>());
    module->InitializeModule();
    board = module->Get<ViewModels::LeaderBoardViewModel>();
    board->allLeagues.clear();
    std::string claimed;
    for (int i = 0; i < kLeagues; ++i) {
      auto league = std::make_shared<Models::LeagueItem>();
      league->rankID = i;
      league->leagueName = "Gold";
      league->leagueTresholdXp = 100;
      league->reward = Coins<Models::LeagueReward>(50);
      league->hasAdRewardedItem = i % 2 == 0;
      if (league->hasAdRewardedItem) league->adReward = Coins<Models::LeagueAdReward>(100);
      league->battlePassReward = Coins<Models::LeagueBattlePass>(200);
      board->allLeagues.emplace_back(std::shared_ptr<Models::LeagueItem>(league));
      if (i < kLeagues / 2) claimed += (claimed.empty() ? "" : ",") + std::to_string(i);
    }
    Models::PlayerData::SetAllTimeXp(100 * kLeagues);
    Models::PlayerData::SetRankRewardedIDs(claimed);
    Models::PlayerData::SetRankBPRewardedIDs(claimed);
    board->Open({});
    engine.RunFor(1);
    board->Unbind();
  }

  engine::Engine engine;
  engine::LogCapture quiet;
  UIModule* module = nullptr;
  ViewModels::LeaderBoardViewModel* board = nullptr;
};

void BM_LeagueBoardOpening(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  Board scene;
  for (auto _ : state) {
    scene.board->Bind();
    state.PauseTiming();
    scene.board->Unbind();
    scene.engine.RunFrame(0.2);  // the page turn's wait ends
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LeagueBoardOpening)->Unit(benchmark::kMicrosecond);

void BM_LeagueRewardClaim(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  Board scene;
  scene.board->Bind();
  engine::SceneObject page = scene.board->View()->ScrollSnap()->Page(kLeagues - 1);
  auto* row = page.FindComponent<Views::RankItemElement>();
  const std::string claimed = Models::PlayerData::RankRewardedIDs();
  for (auto _ : state) {
    row->getReward();
    state.PauseTiming();
    Models::PlayerData::SetRankRewardedIDs(claimed);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LeagueRewardClaim)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
