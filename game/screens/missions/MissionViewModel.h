#pragma once
// ViewModels::MissionViewModel: the missions screen, opened from the hub map. Two pages in a
// paged view: the sniper missions (page 0), endless ladders whose targets and rewards step through
// a five-step cycle, and the daily missions (page 1), one reward each per day at a fixed cap.
//
//   UIManager::Instance()->MissionPopupOpen(nullptr);   // opens on MapView::IsMissionReward()'s page
//
// The rows follow the page: GetScrollSelection fills them each time the pages settle and after
// every claim. A claim pays only a mission that is claimable on the page shown (its counter at its
// target; a daily one at its cap and not yet taken), so a stray call pays nothing. While
// PlayerData::DidMissionRewX2 holds every reward is doubled. A language change rebuilds the
// reward texts. Main thread only.

#include <string>
#include <vector>

#include "game/screens/missions/MissionModel.h"
#include "game/screens/missions/MissionView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/localization/StringTables.h"

namespace ViewModels {

// The page a mission belongs to; only the sniper and daily pages exist.
enum class missionDataType { SniperMission = 0, GrenadeMission = 1, AssaultMission = 2, DailyReward = 3 };

class MissionViewModel : public Rendal::Core::ViewModel<Views::MissionView, Models::MissionModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::MissionView, Models::MissionModel>;
  using Table = engine::localization::StringTable;

  static void DeclareFields(engine::FieldList<MissionViewModel>& fields) {
    fields.Base<Base>().Add("CaseFxList", &MissionViewModel::CaseFxList);
  }

  // Fills the four ladders' step targets.
  MissionViewModel();

  void Bind() override;
  void Unbind() override;

  // Opens on the starting page: the reward texts from the current table, then the page's rows.
  void MissionInitialize();
  // The five ladder texts of each mission from `table`, then the page's rows.
  void AddRewardValues(const Table& table);
  // Fills the rows for the page the paged view shows (and its page tutorial).
  void GetScrollSelection();
  // Fills the rows for the missions of `type`.
  void GetAllValue(ViewModels::missionDataType type);

  // The claim buttons' handlers.
  void DeadReward();
  void HeadReward();
  void ExplosionReward();
  void NoMissReward();
  // Pays ladder step `index` (0..4), the coins flying from `at`.
  void GiveSniperReward(int index, engine::Transform at);
  // A copy of the effect `fx` at `at` under this screen, gone 2 s later.
  void showcaseFx(engine::SceneObject fx, engine::Transform at);
  // Hides the sniper page's tutorial and shows the close button.
  void MissionTutoClose();

  // The ladder texts, five per mission in step order.
  std::vector<std::string> sniperDeadRewardValues;
  std::vector<std::string> sniperHeadRewardValues;
  std::vector<std::string> sniperExplosionRewardValues;
  std::vector<std::string> sniperNoMissRewardValues;
  // Effect templates: 0 common case, 1 uncommon case, 2 rare case, 3 key.
  std::vector<engine::SceneObject> CaseFxList;
  // The ladders' targets, by claimed steps mod 5.
  std::vector<int> SniperDeadRewardStepValues;
  std::vector<int> SniperHeadRewardStepValues;
  std::vector<int> SniperExplosionRewardStepValues;
  std::vector<int> SniperNoMissRewardStepValues;
  // The page shown.
  ViewModels::missionDataType missionDataType = ViewModels::missionDataType::SniperMission;

 private:
  enum class Mission { Dead = 0, Head = 1, Explosion = 2, NoMiss = 3 };
  void Claim(Mission mission);
  void ClaimSniper(Mission mission);
  void ClaimDaily(Mission mission);
  // The first opening's hint over the one claimable mission among `missions`.
  template <std::size_t N>
  void ShowHint(const Mission (&missions)[N]);
  std::vector<std::string>& RewardTexts(Mission mission);
  std::vector<int>& StepTargets(Mission mission);

  // The daily page's reward texts, by mission, from the last table.
  std::vector<std::string> dailyTexts_;
  engine::ScopedConnection deadClicked_, headClicked_, explosionClicked_, noMissClicked_, closeClicked_,
      tutorialCloseClicked_, pageSettled_, localeChanged_;
};

}  // namespace ViewModels
