/*
 * Fills one league row from the player record and pays its three claims. Set first runs SetReward
 * and SetBattlePass, which leave the claim buttons off, and then turns them on when the player's
 * XP suffices. A claim checks Reached, reads the stored list again, pays through Pay and writes
 * its id back, while weapons and armor go separately through UnlockAndSelect. The ad claim is
 * split, because a video ends later than the tap: FinishAdClaim does the listing for both the
 * ticket and the video path. The stored lists decide what is paid; CollectedRewardIds and
 * CollectedBPRewardIds are copies taken at that moment.
 */
#include "game/screens/leaderboard/RankItemElement.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/WaitUtils.h"
#include "game/foundation/services/CoinManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/shop/ShopControls.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/inventory/Fendrel.h"

namespace Views {

namespace {

using Category = Models::LeagueRewardItemCategory;
using Models::PlayerData;
using QuillmoorGames::FendrelModule::Fendrel;

constexpr engine::Color kReachedLine{0, 1, 0, 1};
constexpr float kCloseLockSeconds = 1.75f;
constexpr int kFlyingCoins = 10;
constexpr float kGunRewardPictureSize = 350;

// Which track pays what: the league reward 0-7 and 9, the ad reward keys, cases and coins (its
// weapon or armor comes with the unlock), the pass reward 0-9.
enum class Track { League, Ad, Pass };

// The filter at the head of Pay. An ad reward of category Key passes, while one of category
// RewardedTicket is refused and leaves every counter as it was.
bool Pays(Track track, Category category) {
  switch (track) {
    case Track::League:
      return category != Category::GoldenBullet && category != Category::BundleOffer;
    case Track::Ad:
      return category == Category::Key || category == Category::Box || category == Category::Coin;
    case Track::Pass:
      return category != Category::BundleOffer;
  }
  return false;
}

bool IsWeaponOrArmor(Category category) { return category == Category::SniperGun || category == Category::Armor; }

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Empty when the reward names no item or the item does not load, so callers have to expect an
// empty id.
std::string ItemId(const Models::LeagueReward& reward) {
  std::shared_ptr<Models::ItemData> item = reward.rewardItem.get();
  return item ? item->Id() : std::string();
}

std::string NoAdsItemId() {
  auto config = QuillmoorGames::TolvaneModule::Tolvane::Config();
  auto item = config ? config->NoAdsItem() : nullptr;
  return item ? item->Id() : std::string();
}

// Copies the stored balance into the top bar's model and adds nothing itself. Without a UI module,
// a top bar or its model the stored balance is still right and just not shown.
void ShowCoinsOnTopBar() {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  if (topBar && topBar->Model) topBar->Model->Money.Value(PlayerData::Coin());
}

// Pays what `reward` grants on `track`, but not its weapon or armor (UnlockAndSelect does).
void Pay(const Models::LeagueReward& reward, Track track, engine::ui::Button* pressed) {
  if (!Pays(track, reward.category)) return;
  const int amount = reward.amount;
  switch (reward.category) {
    case Category::SniperGun:
    case Category::Armor:
    case Category::BundleOffer:
      break;
    case Category::Key:
      PlayerData::SetKeyCount(PlayerData::KeyCount() + amount);
      break;
    case Category::Box:
      switch (reward.gatchBoxType) {
        case Models::GatchBoxType::Common:
          PlayerData::SetCommonBoxCount(PlayerData::CommonBoxCount() + amount);
          break;
        case Models::GatchBoxType::Uncommon:
          PlayerData::SetUnCommonBoxCount(PlayerData::UnCommonBoxCount() + amount);
          break;
        case Models::GatchBoxType::Rare:
          PlayerData::SetRareBoxCount(PlayerData::RareBoxCount() + amount);
          break;
        case Models::GatchBoxType::None:
          break;
      }
      break;
    case Category::Coin:
      PlayerData::SetCoin(PlayerData::Coin() + amount);
      // Has to follow SetCoin, because it reads the balance back from PlayerData; called before
      // it, the top bar would show the old amount.
      ShowCoinsOnTopBar();
      // The amount is already in the stored balance here, so a missing CoinManager or a null
      // button skips this call and costs the player nothing. The count passed is kFlyingCoins, not
      // the amount.
      if (CoinManager* coins = CoinManager::Instance(); coins && pressed) {
        coins->AddCoinsHouseMission(pressed->transform(), kFlyingCoins, CoinManager::MoneyImage::coin);
      }
      break;
    case Category::NoAds: {
      const std::string id = NoAdsItemId();
      // The pass track adds the item through Fendrel, the league track through InventoryManager.
      // Both hand over a quantity of 1 whatever the reward's amount says, and an empty id adds
      // nothing. The ad track does not get here, since Pays refuses NoAds for it.
      if (track == Track::Pass) {
        if (!id.empty() && !Fendrel::HasItem(id)) Fendrel::AddItem(id, 1);
      } else if (auto* inventory = Managers::InventoryManager::Instance(); inventory && !id.empty()) {
        inventory->AddItemIfNotExist(id, 1);
      }
      if (auto* controls = Managers::ShopControls::Instance()) controls->InvokeNoAdsBought();
      break;
    }
    case Category::ShootingRange:
      PlayerData::SetShootingRangeFreeCount(PlayerData::ShootingRangeFreeCount() + amount);
      break;
    case Category::RewardedTicket:
      PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() + amount);
      break;
    case Category::GoldenBullet:
      // A flag rather than a count, so the amount plays no part and granting it twice changes
      // nothing. Only the pass track reaches this case.
      PlayerData::SetDidGoldenBullet(true);
      break;
    case Category::MissionsReward:
      PlayerData::SetDidMissionRewX2(true);
      break;
  }
}

// Gives the reward's weapon or armor and equips it. An item the catalogue does not hold is an
// Error "<id> : NullRankItem"; nothing is equipped then.
void UnlockAndSelect(const std::string& itemId) {
  auto* shop = Managers::ShopManager::Instance();
  if (!shop) return;
  if (!itemId.empty()) shop->UnlockItem(itemId);
  // An empty id skips both the unlock and the lookup and ends in the same Error, with nothing
  // before the colon. The category given to SetSelected comes from the shop's entry, not from the
  // reward.
  const Models::ShopItemModel* entry = itemId.empty() ? nullptr : shop->Find(itemId);
  if (!entry) {
    engine::Log::Error({}, itemId + " : NullRankItem");
    return;
  }
  shop->SetSelected(entry->category, itemId);
}

// The board's close button is held for a moment after a claim, on real time.
void LockBoardClose() {
  engine::ui::Button* close = ViewModels::LeaderBoardViewModel::BoardCloseButton();
  if (!close) return;
  close->setInteractable(false);
  // The wait outlasts this call and the board may be destroyed meanwhile, so the callback holds a
  // Ref and asks it for the button again instead of keeping the raw pointer.
  engine::Ref<engine::ui::Button> held(close);
  if (auto* waits = Utilities::WaitUtils::Instance()) {
    waits->WaitAndDo(kCloseLockSeconds, [held] {
      if (engine::ui::Button* button = held.get()) button->setInteractable(true);
    });
  }
}

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

void ShowButton(engine::ui::Button* button, bool shown) {
  if (button) button->sceneObject().SetActive(shown);
}

// An amount of 3 and the name "Key" give "3 Key"; an amount of 0 or less gives the name alone,
// which suits rewards that are not counted.
std::string WithAmount(int amount, const std::string& name) {
  return amount > 0 ? std::to_string(amount) + " " + name : name;
}

// The name is trimmed before the lookup, so spaces around it do not become part of the key.
// Without a LocalizationManager the trimmed name is shown untranslated.
std::string Translated(const std::string& name) {
  LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetLocalizationWordByWord(Utilities::Trimmed(name)) : Utilities::Trimmed(name);
}

// Empty when there is no translation or no manager; the counter then reads just "1/1 " or "0/1 ".
std::string RewardWord() {
  LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetLocalizationString("Reward").value_or("") : std::string();
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
  if (engine::ui::Text* shown = text.get()) shown->setText(std::move(value));
}

void SetSprite(const engine::Ref<engine::ui::Image>& image, const engine::AssetRef<engine::render::Sprite>& sprite) {
  if (engine::ui::Image* shown = image.get()) shown->setSprite(sprite.path());
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void RankItemElement::DeclareFields(engine::FieldList<RankItemElement>& fields) {
  fields.Add("rankName", &RankItemElement::rankName)
      .Add("rankIconParent", &RankItemElement::rankIconParent)
      .Add("XpArea", &RankItemElement::XpArea)
      .Add("XpText", &RankItemElement::XpText)
      .Add("lineImage", &RankItemElement::lineImage)
      .Add("ProgressImage", &RankItemElement::ProgressImage)
      .Add("rewardName", &RankItemElement::rewardName)
      .Add("rewardImage", &RankItemElement::rewardImage)
      .Add("RewardCountText", &RankItemElement::RewardCountText)
      .Add("ClaimButton", &RankItemElement::ClaimButton)
      .Add("ClaimAdButton", &RankItemElement::ClaimAdButton)
      .Add("AdImage", &RankItemElement::AdImage)
      .Add("ClaimedObject", &RankItemElement::ClaimedObject)
      .Add("BPrewardName", &RankItemElement::BPrewardName)
      .Add("BPrewardImage", &RankItemElement::BPrewardImage)
      .Add("BPClaimButton", &RankItemElement::BPClaimButton)
      .Add("BPClaimedObject", &RankItemElement::BPClaimedObject);
}

// The connections are members of the row, so the handlers, which capture this, are dropped
// together with it.
void RankItemElement::OnCreate() {
  claimClicked_ = Screens::Wire(ClaimButton.get(), [this] { getReward(); });
  claimAdClicked_ = Screens::Wire(ClaimAdButton.get(), [this] { getAdReward(); });
  claimPassClicked_ = Screens::Wire(BPClaimButton.get(), [this] { GetBattlePasssReward(); });
}

// Every claim starts with this test, which also covers a row that Set has not filled yet: the
// claims dereference model_ right after it. It reads the live XP, so XP earned since the last Set
// counts.
bool RankItemElement::Reached() const { return model_ && PlayerData::AllTimeXp() >= currentXp_; }

void RankItemElement::Set(std::shared_ptr<Models::LeagueItem> model, std::shared_ptr<Models::LeagueItem> before,
                          int /*allxp*/, int currentxp, int beforexp, int nextXp) {
  model_ = std::move(model);
  before_ = std::move(before);
  currentXp_ = currentxp;
  if (!model_) return;
  // These two have to come before the XP test below, because both switch their claim button off.
  // Run after it, they would undo the setInteractable(true) of a reached league.
  SetReward(currentxp);
  SetBattlePass();

  const int xp = PlayerData::AllTimeXp();
  // The middle of the line stands for the moment this league is reached, and neighbouring rows
  // meet halfway between two leagues. With currentxp 300 and nextXp 500, 300 XP gives 0.5, 350
  // gives 0.75 and 400 gives 1. The last row has nextXp 0, so it is full as soon as it is reached.
  float fill = 0;
  if (xp >= currentxp) {
    Show(XpArea, false);
    if (engine::ui::Image* line = lineImage.get()) line->setColor(kReachedLine);
    if (engine::ui::Button* claim = ClaimButton.get()) claim->setInteractable(true);
    if (engine::ui::Button* claim = BPClaimButton.get()) claim->setInteractable(true);
    // nextXp above currentxp here, so the division is by a span of at least 1.
    fill = xp >= nextXp ? 1.0f : 0.5f + float(xp - currentxp) / float(nextXp - currentxp);
  } else if (beforexp != 0 && model_->leagueTresholdXp > 0) {
    // The lower half of the line, for a league still ahead. With beforexp 300 and a threshold of
    // 200, 400 XP gives 0 and 450 gives 0.25; at 350 the result would be -0.25, which max turns
    // into 0. The first row has beforexp 0 and stays empty until it is reached.
    fill = std::max(0.0f, float(xp - beforexp) / float(model_->leagueTresholdXp) - 0.5f);
  }
  if (engine::ui::Image* progress = ProgressImage.get()) progress->setFillAmount(fill);
}

void RankItemElement::ShowIcon() {
  // Both tests are needed: iconOf_ is set even when there was no parent or badge to build from,
  // and the empty icon_ then makes the next fill try again.
  if (iconOf_ == model_.get() && icon_) return;
  if (icon_) engine::SceneObject::Destroy(icon_);
  icon_ = {};
  iconOf_ = model_.get();
  if (!rankIconParent) return;
  if (auto badge = model_->leagueBadgeTemplate.get()) {
    icon_ = engine::Instantiate(*badge, rankIconParent);
    icon_.transform().setLocalPosition({0, 0, 0});
  }
}

// The ad reward has no slot of its own. It takes over the name, picture and counter of the league
// reward and swaps the claim buttons, so it may be shown only once the league reward is taken.
void RankItemElement::ShowAdRewardInPlace(const std::string& name,
                                          const engine::AssetRef<engine::render::Sprite>& sprite) {
  SetText(rewardName, name);
  SetSprite(rewardImage, sprite);
  SetText(RewardCountText, "1/1 " + RewardWord());
  ShowButton(ClaimAdButton.get(), true);
  ShowButton(ClaimButton.get(), false);
}

void RankItemElement::SetReward(int currentxp) {
  const Models::LeagueItem& league = *model_;
  const std::string id = std::to_string(league.rankID);
  CollectedRewardIds = Utilities::SplitIds(PlayerData::RankRewardedIDs());
  const bool claimed = Holds(CollectedRewardIds, id);
  std::shared_ptr<Models::LeagueAdReward> ad = league.adReward.get();
  bool adClaimed = Holds(CollectedRewardIds, id + "A");
  // An ad reward also counts as taken when the player already owns its item, even if the id is not
  // listed. For league 3 the listed ids are "3" and "3A".
  if (!adClaimed && league.hasAdRewardedItem && ad) {
    const std::string adItem = ItemId(*ad);
    adClaimed = !adItem.empty() && Fendrel::HasItem(adItem);
  }
  engine::Log::Debug({}, std::string("isCollectedAd : ") + TrueFalse(adClaimed) + " : " + id);

  std::shared_ptr<Models::LeagueReward> reward = league.reward.get();
  if (reward) {
    SetText(rewardName, WithAmount(reward->amount, Translated(reward->rewardName)));
    SetSprite(rewardImage, reward->rewardImage);
  }
  SetText(rankName, league.leagueName);
  ShowIcon();

  SetText(XpText, std::to_string(currentxp - PlayerData::AllTimeXp()));
  // The claimed mark waits for both rewards when the league has an ad reward. With "3" listed but
  // not "3A", and the ad item not owned, it stays hidden and the branch below offers the ad reward
  // instead.
  Show(ClaimedObject, claimed && (adClaimed || !league.hasAdRewardedItem));
  if (engine::ui::Button* claim = ClaimButton.get()) claim->setInteractable(false);
  ShowButton(ClaimAdButton.get(), false);
  Show(AdImage, false);

  if (!league.hasAdRewardedItem || (claimed && adClaimed)) {
    SetText(RewardCountText, "1/1 " + RewardWord());
  } else if (claimed) {
    if (ad) {
      ShowAdRewardInPlace(WithAmount(ad->amount, ad->rewardName), ad->rewardImage);
    } else {
      SetText(RewardCountText, "1/1 " + RewardWord());
    }
  } else {
    SetText(RewardCountText, "0/1 " + RewardWord());
  }
}

void RankItemElement::SetBattlePass() {
  const Models::LeagueItem& league = *model_;
  CollectedBPRewardIds = Utilities::SplitIds(PlayerData::RankBPRewardedIDs());
  const bool claimed = Holds(CollectedBPRewardIds, std::to_string(league.rankID));
  if (std::shared_ptr<Models::LeagueBattlePass> pass = league.battlePassReward.get()) {
    SetText(BPrewardName, WithAmount(pass->amount, Translated(pass->rewardName)));
    // Only a weapon's picture is resized here; for the other categories the size is left as it is.
    if (engine::ui::Image* picture = BPrewardImage.get(); picture && pass->category == Category::SniperGun) {
      if (auto* rect = picture->FindComponent<engine::ui::RectTransform>()) {
        rect->setSizeDelta({kGunRewardPictureSize, kGunRewardPictureSize});
      }
    }
    SetSprite(BPrewardImage, pass->rewardImage);
  }
  Show(BPClaimedObject, claimed);
  if (engine::ui::Button* claim = BPClaimButton.get()) claim->setInteractable(false);
}

void RankItemElement::getReward() {
  if (!Reached()) return;
  const Models::LeagueItem& league = *model_;
  const std::string id = std::to_string(league.rankID);
  // Another row of the same league or an earlier tap may have listed the reward since Set, so the
  // stored list is read again before paying.
  CollectedRewardIds = Utilities::SplitIds(PlayerData::RankRewardedIDs());
  if (Holds(CollectedRewardIds, id)) return;
  std::shared_ptr<Models::LeagueReward> reward = league.reward.get();
  if (reward) Pay(*reward, Track::League, ClaimButton.get());
  LockBoardClose();

  CollectedRewardIds.push_back(id);
  PlayerData::SetRankRewardedIDs(Utilities::JoinIds(CollectedRewardIds));
  if (league.hasAdRewardedItem) {
    ShowAdRewardInPlace(reward ? reward->rewardName : std::string(),
                        reward ? reward->rewardImage : engine::AssetRef<engine::render::Sprite>());
  } else {
    Show(ClaimedObject, true);
  }
  if (reward && IsWeaponOrArmor(reward->category)) {
    const std::string item = ItemId(*reward);
    auto* inventory = Managers::InventoryManager::Instance();
    // An item already in the inventory is neither unlocked again nor equipped, so the player's
    // present choice stays. Without an InventoryManager the item is treated as not owned.
    if (!inventory || inventory->GetQuantity(item) == 0) UnlockAndSelect(item);
  }
  ViewModels::LeaderBoardViewModel::SendRankUpVisit("Claim");
}

// Whether the league reward was taken is not tested here. That order rests on ClaimAdButton, which
// is shown only by ShowAdRewardInPlace, after the league reward is claimed.
void RankItemElement::getAdReward() {
  if (!Reached()) return;
  const Models::LeagueItem& league = *model_;
  std::shared_ptr<Models::LeagueAdReward> ad = league.adReward.get();
  if (!ad) return;
  const std::string id = std::to_string(league.rankID) + "A";
  CollectedRewardIds = Utilities::SplitIds(PlayerData::RankRewardedIDs());
  if (Holds(CollectedRewardIds, id)) return;

  // A ticket replaces the video and the claim is finished at once. The list was checked above, so
  // a second tap on a paid reward returns before it can cost another ticket.
  if (PlayerData::RewardedTicketCount() > 0) {
    PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() - 1);
    Pay(*ad, Track::Ad, ClaimButton.get());
    FinishAdClaim();
    return;
  }
  auto* game = Managers::GameManager::Instance();
  if (!game) return;
  const std::string tag = "RankAdReward-" + ad->rewardName + "-" + league.leagueName;
  // The callback shares ownership of the ad reward, which therefore stays loaded until the video
  // ends. Nothing is paid or listed before that.
  game->ShowRewardedVideo(lifetime().Guard([this, ad, id] {
                            // Claimed meanwhile (another row of the same league, a second tap).
                            if (Holds(Utilities::SplitIds(PlayerData::RankRewardedIDs()), id)) return;
                            Pay(*ad, Track::Ad, ClaimButton.get());
                            FinishAdClaim();
                          }),
                          {}, tag);
}

void RankItemElement::FinishAdClaim() {
  const Models::LeagueItem& league = *model_;
  // Time may have passed since the tap while a video ran. Reading the list afresh keeps the ids
  // that other claims stored meanwhile, which writing back the older copy would drop.
  CollectedRewardIds = Utilities::SplitIds(PlayerData::RankRewardedIDs());
  CollectedRewardIds.push_back(std::to_string(league.rankID) + "A");
  PlayerData::SetRankRewardedIDs(Utilities::JoinIds(CollectedRewardIds));
  Show(ClaimedObject, true);
  engine::Log::Info({}, "REWARDED LEADER");
  // Pay hands out no item on the ad track, so it is given here, whatever the reward's category.
  // The test for an item keeps plain key, case or coin rewards from ending in the NullRankItem
  // Error.
  if (std::shared_ptr<Models::LeagueAdReward> ad = league.adReward.get(); ad && ad->rewardItem.get()) {
    const std::string item = ItemId(*ad);
    auto* inventory = Managers::InventoryManager::Instance();
    if (!inventory || inventory->GetQuantity(item) == 0) UnlockAndSelect(item);
  }
  ViewModels::LeaderBoardViewModel::SendRankUpVisit("Rewarded_Claim");
}

void RankItemElement::GetBattlePasssReward() {
  if (!Reached()) return;
  const Models::LeagueItem& league = *model_;
  const std::string id = std::to_string(league.rankID);
  // The pass has a list of its own, so "3" here says nothing about the league reward "3", and the
  // two can be claimed in either order.
  CollectedBPRewardIds = Utilities::SplitIds(PlayerData::RankBPRewardedIDs());
  if (Holds(CollectedBPRewardIds, id)) return;
  std::shared_ptr<Models::LeagueBattlePass> pass = league.battlePassReward.get();
  if (pass) Pay(*pass, Track::Pass, BPClaimButton.get());
  LockBoardClose();

  if (pass && IsWeaponOrArmor(pass->category)) {
    const std::string item = ItemId(*pass);
    // Ownership is asked of Fendrel here, not of InventoryManager as in the other two claims. The
    // current level's player is set up again only when the item was not owned, and after
    // UnlockAndSelect has run.
    if (item.empty() || !Fendrel::HasItem(item)) {
      UnlockAndSelect(item);
      if (auto* levels = engine::FindFirstOfType<Managers::LevelManager>()) {
        if (LevelBehaviour* level = levels->CurrentLevel.get()) level->InitializePlayer();
      }
    }
  }
  CollectedBPRewardIds.push_back(id);
  PlayerData::SetRankBPRewardedIDs(Utilities::JoinIds(CollectedBPRewardIds));
  Show(BPClaimedObject, true);
  ViewModels::LeaderBoardViewModel::SendRankUpVisit("ClaimedBAttlePass");
}

}  // namespace Views
