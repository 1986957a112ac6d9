/*
 * Shows the victory popup: Bind fills the view from the model, and later changes arrive through
 * subscriptions until Unbind. The order in Bind matters, since a subscription calls its handler at
 * once and so needs the animators in place. GamblingSystemController decides on each Bind whether
 * the multiplier bar or the claim object shows. The continue button starts hidden and is revealed
 * by a routine after a real-time delay. The same kind of routine serves VictoryModel, whose
 * delayed steps run through RunAfterRealSeconds.
 */
#include "game/screens/victory/VictoryViewModel.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/foundation/ManualRemoteConfigSettings.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace ViewModels {
namespace {

using Screens::Wire;

constexpr float kEarnedCountSeconds = 1.5f;
constexpr const char* kBestDistanceKey = "Best Distance : m";
constexpr const char* kHitRewardShowKey = "hitRewardShow";
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kDisabled{0.5f, 0.5f, 0.5f, 1};

using QuillmoorGames::TolvaneModule::Tolvane;

std::string Plus(int value) { return "+ " + Utilities::NumberAnimator::DefaultFormatter(value); }

// The first value of a subscription is set as the starting figure, later ones as changes to count
// towards; without an animator the value is dropped.
void Animate(const std::unique_ptr<Utilities::NumberAnimator>& animator, bool init, int value) {
  if (!animator) return;
  if (init) {
    animator->InitializeValue(value);
  } else {
    animator->UpdateValue(value);
  }
}

// Cuts blanks at both ends: "  Gold " becomes "Gold", and a text of blanks alone becomes empty.
// The reverse iterator's base() points just past the last character kept.
std::string Trimmed(std::string text) {
  // Takes unsigned char because isspace is undefined for most negative values, which the bytes of
  // UTF-8 letters can be in a plain char.
  const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
  text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
  return text;
}

}  // namespace

void VictoryViewModel::Bind() {
  Views::VictoryView* shown = View();
  Models::VictoryModel& model = *Model;
  if (auto* badge = shown->RewTicket()) badge->sceneObject().SetActive(Models::PlayerData::RewardedTicketCount() > 0);
  // Grant may have left the button disabled on the last visit.
  if (auto* button = shown->ContinueButton()) button->setInteractable(true);

  // Made before the Subscribe calls below; otherwise the first values would find no animator and
  // be lost. Only the earned total counts over time, the others have a duration of 0.
  moneyAnimator = std::make_unique<Utilities::NumberAnimator>(shown->EarnedMoneyIndicator(), kEarnedCountSeconds, &Plus);
  headAnimator = std::make_unique<Utilities::NumberAnimator>(shown->HeadMoneyIndicator(), 0, &Plus);
  oneShotAnimator = std::make_unique<Utilities::NumberAnimator>(shown->OneShotTwoKillIndicator(), 0, &Plus);
  exAnimator = std::make_unique<Utilities::NumberAnimator>(shown->ExMoneyIndicator(), 0, &Plus);
  levelComAnimator = std::make_unique<Utilities::NumberAnimator>(
      shown->CompleteIndicator(), 0, [](int value) { return "+" + Utilities::NumberAnimator::DefaultFormatter(value); });
  totalAnimator = std::make_unique<Utilities::NumberAnimator>(shown->TotalKillIndicator(), 0,
                                                              [](int value) { return "x" + std::to_string(value); });

  continueClicked_ = Wire(shown->ContinueButton(), [this] { Model->Continue(); });
  crossPromoCloseClicked_ = Wire(shown->CrossPromoLargeCloseButton(), [this] { Model->CrossPromoLargeClose(); });
  multiplyClicked_ = Wire(shown->MultiplyRewardAdButton(), [this] { Model->RewardedContinue(); });

  WriteBestDistance();

  model.EarnedMoney.Subscribe(this, &VictoryViewModel::OnMoneyInitializedOrChanged);
  model.HeadMoney.Subscribe(this, &VictoryViewModel::OnHeadMoneyInitializedOrChanged);
  model.OneShotMoney.Subscribe(this, &VictoryViewModel::OnShotKillInitializedOrChanged);
  model.LevelComplete.Subscribe(this, &VictoryViewModel::OnLevelCompleteInitializedOrChanged);
  model.ExMoney.Subscribe(this, &VictoryViewModel::OnExMoneyInitializedOrChanged);
  model.TotalKill.Subscribe(this, &VictoryViewModel::OnTotalKillInitializedOrChanged);

  model.CanWatchAd.Subscribe(this, &VictoryViewModel::OnCanWatchAdInitializedOrChanged);
  // Grant leaves this false and an earlier visit may leave it true, so it is set anew: through
  // false, the pulse's off state, to what the ad reports now.
  model.CanWatchAd.Value(false);
  model.CanWatchAd.Value(Tolvane::RewardedVideo().IsLoaded());

  WriteLeagueName();
  GamblingSystemController();

  // With no video ready, one is requested now; the multiply button's pulse stays off until
  // CanWatchAd turns true.
  if (!model.CanWatchAd) {
    if (auto* button = shown->ContinueButton()) button->setInteractable(true);
    Tolvane::RewardedVideo().Load();
  }
  InitializeContinueButtonState();
}

// Must undo each Subscribe of Bind with the same object and handler; one left out could still be
// called after the popup closes, and twice after the next Bind.
void VictoryViewModel::Unbind() {
  for (engine::ScopedConnection* connection : {&continueClicked_, &crossPromoCloseClicked_, &multiplyClicked_}) {
    connection->Disconnect();
  }
  Models::VictoryModel& model = *Model;
  model.EarnedMoney.Unsubscribe(this, &VictoryViewModel::OnMoneyInitializedOrChanged);
  model.HeadMoney.Unsubscribe(this, &VictoryViewModel::OnHeadMoneyInitializedOrChanged);
  model.OneShotMoney.Unsubscribe(this, &VictoryViewModel::OnShotKillInitializedOrChanged);
  model.LevelComplete.Unsubscribe(this, &VictoryViewModel::OnLevelCompleteInitializedOrChanged);
  model.ExMoney.Unsubscribe(this, &VictoryViewModel::OnExMoneyInitializedOrChanged);
  model.TotalKill.Unsubscribe(this, &VictoryViewModel::OnTotalKillInitializedOrChanged);
  model.CanWatchAd.Unsubscribe(this, &VictoryViewModel::OnCanWatchAdInitializedOrChanged);
  Views::VictoryView* shown = View();
  // Deactivating the bar also resets it through its OnDisabled, so the next visit does not start
  // with the old pick.
  if (shown->showGampling) {
    if (GamblingController* bar = shown->Gambling()) bar->sceneObject().SetActive(false);
  }
}

void VictoryViewModel::WriteBestDistance() {
  engine::ui::Text* text = View()->BestDistance();
  if (!text) return;
  std::string label;
  if (auto collection = View()->MStringTable().get()) {
    if (auto table = collection->GetTable(engine::localization::Locales::selected())) {
      label = Trimmed(LocalizationManager::GetLocalizationString(*table, kBestDistanceKey).value_or(""));
    }
  }
  DistanceGUIManager* distance = DistanceGUIManager::distanceGUI();
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.2f", distance ? distance->BestDistance : 0.0f);
  // With the label "Best" and a distance of 123.456 this gives "Best:  123.46 m"; without a
  // distance manager the figure is 0.00.
  text->setText(label + ":  " + figure + " m");
}

void VictoryViewModel::WriteLeagueName() {
  try {
    UIModule* module = UIModule::Instance();
    auto* board = module ? module->Get<LeaderBoardViewModel>() : nullptr;
    std::vector<std::shared_ptr<Models::LeagueItem>> leagues;
    if (board) {
      for (const auto& league : board->allLeagues) {
        if (auto item = league.get()) leagues.push_back(std::move(item));
      }
    }
    std::stable_sort(leagues.begin(), leagues.end(),
                     [](const auto& a, const auto& b) { return a->rankID < b->rankID; });
    for (const auto& text : View()->rutbeTexts) {
      engine::ui::Text* shown = text.get();
      if (!shown) continue;
      std::string key;
      // Thresholds add up along the ranks: steps of 0, 100 and 200 put the leagues at 0, 100 and
      // 300, so 250 XP gives the second. The last league reached wins, which is why the list has
      // to be sorted by rankID first.
      long long threshold = 0;
      for (const auto& league : leagues) {
        threshold += league->leagueTresholdXp;
        if (Models::PlayerData::AllTimeXp() >= threshold) key = league->leagueName;
      }
      // No league reached: the empty text, without asking the string table for an empty key.
      LocalizationManager* texts = key.empty() ? nullptr : LocalizationManager::Instance();
      shown->setText(Trimmed(texts ? texts->GetLocalizationString(key).value_or("") : std::string()));
    }
  } catch (const std::exception& error) {
    engine::Log::Error({}, std::string("LEAGUE DATA EXCEPTION : ") + error.what());
  }
}

void VictoryViewModel::GamblingSystemController() {
  Views::VictoryView* shown = View();
  bool show = false;
  try {
    show = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().GetValue(kHitRewardShowKey).BooleanValue();
  } catch (const std::exception&) {
    show = false;  // a text that is no boolean counts as absent
  }
  auto settings = engine::BuiltinResources::Load<ManualRemoteConfigSettings>(ManualRemoteConfigSettings::kPath);
  if (settings) settings->rewardShow = show;
  // Set before Run, which reads it. It can be true while the bar stays hidden, because the level
  // test comes later, so barShown in VictoryModel checks the bar's object as well.
  shown->showGampling = show;
  GamblingController* bar = shown->Gambling();
  if (show && settings) {
    if (settings->levelShowIndex < 1) settings->levelShowIndex = 1;
    // The bar shows on levels divisible by this: a levelShowIndex of 1 and a moreIndex of 2 give
    // 3, so level 6 shows it and level 7 does not. A moreIndex of -1 can make it 0, and the test
    // below keeps the modulo from dividing by that.
    const int period = settings->levelShowIndex + settings->moreIndex;
    if (period != 0 && Models::PlayerData::LastPlayedLevel() % period == 0) {
      // Activated before Run, since Run starts the sweep only for an object that is active in the
      // hierarchy.
      if (bar) bar->sceneObject().SetActive(true);
      if (shown->ClaimCount()) shown->ClaimCount().SetActive(false);
      if (bar) bar->Run();
      return;
    }
  }
  if (bar) bar->sceneObject().SetActive(false);
  if (shown->ClaimCount()) shown->ClaimCount().SetActive(true);
}

void VictoryViewModel::InitializeContinueButtonState() {
  engine::ui::Button* button = View()->ContinueButton();
  if (!button) return;
  engine::tween::Kill(button->sceneObject().transform());
  button->sceneObject().SetActive(false);
  StartRoutine(RevealContinueButton());
}

engine::Routine VictoryViewModel::RevealContinueButton() {
  co_await engine::WaitRealSeconds(continueButtonDelay());
  // The view is looked up again, since it may be gone after the wait.
  engine::ui::Button* button = View() ? View()->ContinueButton() : nullptr;
  if (!button) co_return;
  Screens::PopIn(button->sceneObject());
  Models::PlayerData::SetDailyDeadCount(Models::PlayerData::DailyDeadCount() + 1);
}

void VictoryViewModel::OnCanWatchAdInitializedOrChanged(bool, const bool& value) {
  Views::VictoryView* shown = View();
  Screens::SetPulsing(shown->MultiplyRewardAdButton(), shown->MultiplyRewardAdButtonContainer(), value, kGreen, kGreen,
                      kDisabled);
}

void VictoryViewModel::OnMoneyInitializedOrChanged(bool init, const int& value) { Animate(moneyAnimator, init, value); }
void VictoryViewModel::OnHeadMoneyInitializedOrChanged(bool init, const int& value) { Animate(headAnimator, init, value); }
void VictoryViewModel::OnShotKillInitializedOrChanged(bool init, const int& value) { Animate(oneShotAnimator, init, value); }
void VictoryViewModel::OnExMoneyInitializedOrChanged(bool init, const int& value) { Animate(exAnimator, init, value); }
void VictoryViewModel::OnLevelCompleteInitializedOrChanged(bool init, const int& value) {
  Animate(levelComAnimator, init, value);
}
void VictoryViewModel::OnTotalKillInitializedOrChanged(bool init, const int& value) { Animate(totalAnimator, init, value); }

void VictoryViewModel::RunAfterRealSeconds(float seconds, std::function<void()> callback) {
  StartRoutine(Delayed(seconds, std::move(callback)));
}

// Both parameters are taken by value so that they live in the routine; a reference to the caller's
// function would dangle once RunAfterRealSeconds returns.
engine::Routine VictoryViewModel::Delayed(float seconds, std::function<void()> callback) {
  co_await engine::WaitRealSeconds(seconds);
  if (callback) callback();
}

}  // namespace ViewModels
