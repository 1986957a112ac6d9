/*
 * Declares the stored fields of the league's ranks and rewards. LeagueReward and LeagueData list
 * their own fields, while the three derived classes add none and pass on those of their base. A
 * rank refers to its plain, ad and battle pass rewards through separate asset references.
 */
#include "game/foundation/LeagueData.h"

namespace Models {

void LeagueReward::DeclareFields(engine::FieldList<LeagueReward>& fields) {
  fields.Add("category", &LeagueReward::category)
      .Add("gatchBoxType", &LeagueReward::gatchBoxType)
      .Add("amount", &LeagueReward::amount)
      .Add("rewardImage", &LeagueReward::rewardImage)
      .Add("rewardName", &LeagueReward::rewardName)
      .Add("rewardItem", &LeagueReward::rewardItem);
}

// Without the Base call this type would declare no fields, since inheritance alone does not bring
// them into the list.
void LeagueAdReward::DeclareFields(engine::FieldList<LeagueAdReward>& fields) { fields.Base<LeagueReward>(); }

void LeagueBattlePass::DeclareFields(engine::FieldList<LeagueBattlePass>& fields) { fields.Base<LeagueReward>(); }

void LeagueData::DeclareFields(engine::FieldList<LeagueData>& fields) {
  // The keys follow the member names exactly, "leagueTresholdXp" included, so renaming one here
  // also means changing the stored assets.
  fields.Add("rankID", &LeagueData::rankID)
      .Add("leagueOrder", &LeagueData::leagueOrder)
      .Add("parentRankOrderID", &LeagueData::parentRankOrderID)
      .Add("leagueName", &LeagueData::leagueName)
      .Add("leagueTresholdXp", &LeagueData::leagueTresholdXp)
      .Add("leagueImage", &LeagueData::leagueImage)
      .Add("leagueBadgeTemplate", &LeagueData::leagueBadgeTemplate)
      .Add("reward", &LeagueData::reward)
      .Add("hasAdRewardedItem", &LeagueData::hasAdRewardedItem)
      .Add("adReward", &LeagueData::adReward)
      .Add("battlePassReward", &LeagueData::battlePassReward);
}

void LeagueItem::DeclareFields(engine::FieldList<LeagueItem>& fields) { fields.Base<LeagueData>(); }

}  // namespace Models
