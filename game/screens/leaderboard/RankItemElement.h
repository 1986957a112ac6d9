#pragma once
// Views::RankItemElement: one row of the league board's track. It shows one league with its icon,
// the XP still missing, a progress line, and up to three rewards, each paid once: the league's
// reward, a second reward for a rewarded ad (or a rewarded ticket) once the first is taken, and the
// pass reward. The board fills every row with Set whenever it opens.
//
// What was claimed lives in the player record only: RankRewardedIDs holds the league's rankID for
// its reward and the rankID followed by "A" for its ad reward, RankBPRewardedIDs the rankID for its
// pass reward (ids joined with ","). Set and every claim read the lists again. A claim of a reward
// already listed, or of a league not yet reached, does nothing. The ad reward without a ticket is
// paid, listed and reported only once the ad was watched; an ad that fails or is refused leaves it
// to claim later. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/LeagueData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class RankItemElement : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<RankItemElement>& fields);

  // Fills the row of `model`, `before` being the league before it (the first row's own league).
  // currentxp: the all-time XP at which this league is reached; beforexp: that of the league before
  // (0 for the first row); nextXp: that of the next league (0 for the last row). allxp is not used.
  void Set(std::shared_ptr<Models::LeagueItem> model, std::shared_ptr<Models::LeagueItem> before, int allxp,
           int currentxp, int beforexp, int nextXp);

  // The claims of the league reward, the ad reward and the pass reward (ClaimButton, ClaimAdButton,
  // BPClaimButton).
  void getReward();
  void getAdReward();
  void GetBattlePasssReward();

  const std::shared_ptr<Models::LeagueItem>& Model() const { return model_; }
  const std::shared_ptr<Models::LeagueItem>& Before() const { return before_; }

  std::vector<std::string> CollectedRewardIds;
  std::vector<std::string> CollectedBPRewardIds;

  engine::Ref<engine::ui::Text> rankName;
  engine::Transform rankIconParent;
  engine::SceneObject XpArea;
  engine::Ref<engine::ui::Text> XpText;
  engine::Ref<engine::ui::Image> lineImage;
  engine::Ref<engine::ui::Image> ProgressImage;
  engine::Ref<engine::ui::Text> rewardName;
  engine::Ref<engine::ui::Image> rewardImage;
  engine::Ref<engine::ui::Text> RewardCountText;
  engine::Ref<engine::ui::Button> ClaimButton;
  engine::Ref<engine::ui::Button> ClaimAdButton;
  engine::SceneObject AdImage;
  engine::SceneObject ClaimedObject;
  engine::Ref<engine::ui::Text> BPrewardName;
  engine::Ref<engine::ui::Image> BPrewardImage;
  engine::Ref<engine::ui::Button> BPClaimButton;
  engine::SceneObject BPClaimedObject;

 protected:
  void OnCreate() override;

 private:
  void SetReward(int currentxp);
  void SetBattlePass();
  // The league's icon under rankIconParent, made again only when the league changes.
  void ShowIcon();
  bool Reached() const;
  // The part of the ad claim after the ad reward was paid.
  void FinishAdClaim();
  void ShowAdRewardInPlace(const std::string& name, const engine::AssetRef<engine::render::Sprite>& sprite);

  std::shared_ptr<Models::LeagueItem> model_;
  std::shared_ptr<Models::LeagueItem> before_;
  int currentXp_ = 0;
  engine::SceneObject icon_;
  const Models::LeagueItem* iconOf_ = nullptr;
  engine::ScopedConnection claimClicked_, claimAdClicked_, claimPassClicked_;
};

}  // namespace Views
