/*
 * Chooses one card per place by a weighted draw over the cards whose tapped mark is 0, and handles
 * the taps. The three Get methods run the same steps: drop the old card, call Pick on the screen's
 * list, set the picture, then show or hide the place by the level. A tap goes through Click, which
 * stores the mark that Pick reads and has the screen run the picks again. The marks live in
 * PlayerData; clickValue and the draw ranges are written into the card objects.
 */
#include "game/screens/crosspromo/CrossPromoModel.h"

#include "game/foundation/PlayerData.h"
#include "game/screens/crosspromo/CrossPromoViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Application.h"
#include "platform/engine/RandomNumbers.h"

namespace Models {
namespace {

constexpr double kLargeCloseButtonDelay = 5;

using CardList = std::vector<engine::AssetRef<CrossPromoItem>>;

// Tapped marks are stored under this name, so two cards with an equal promoName share one mark.
const std::string& Key(const CrossPromoItem& card) { return card.promoName.value; }

std::shared_ptr<CrossPromoItem> Pick(const CardList& list) {
  // Entries that do not load are dropped here, so cards.back() below is the last card that loaded,
  // not necessarily the last entry.
  std::vector<std::shared_ptr<CrossPromoItem>> cards;
  for (const auto& entry : list) {
    if (auto card = entry.get()) cards.push_back(std::move(card));
  }
  // The marks are read before any is cleared: a mark cleared by this pick counts from the next one.
  for (const auto& card : cards) card->clickValue = PlayerData::GetCrossPromoData(Key(*card));
  std::vector<std::shared_ptr<CrossPromoItem>> eligible;
  for (const auto& card : cards) {
    if (card->clickValue == 0) eligible.push_back(card);
    // Only tapped cards met so far: their marks and the last card's are cleared for the next pick.
    if (eligible.empty()) {
      // With every card tapped, the walk clears all their marks and this pick returns none; the
      // next pick finds them eligible again.
      PlayerData::SetCrossPromoData(Key(*cards.back()), 0);
      PlayerData::SetCrossPromoData(Key(*card), 0);
    }
  }
  int draws = 0;
  for (const auto& card : eligible) {
    // Each range starts one past the previous maximum and widens with the draws before it: three
    // cards with oddRatio 2 get 0..0, 1..3 and 4..12, and draws ends at 13.
    card->promoOddMin = draws;
    card->promoOddMax = draws + draws * card->oddRatio;
    draws = card->promoOddMax + 1;
  }
  const int drawn = engine::RandomNumbers::Get().IntBetween(0, draws);
  for (const auto& card : eligible) {
    if (drawn >= card->promoOddMin && drawn <= card->promoOddMax && card->clickValue == 0) return card;
  }
  return nullptr;
}

void Show(engine::SceneObject place, bool shown) {
  if (place) place.SetActive(shown);
}

void ShowPicture(engine::ui::Image* image, const std::shared_ptr<CrossPromoItem>& card) {
  if (image && card) image->setSprite(card->promoImage.path());
}

// The reference is taken by value, so the coroutine holds its own copy across the wait. Screen,
// view and button are looked up only afterwards, since they may have gone or changed in the
// meantime.
engine::Routine ShowLargeCloseButtonLater(engine::Ref<ViewModels::CrossPromoViewModel> screen) {
  co_await engine::WaitRealSeconds(kLargeCloseButtonDelay);
  ViewModels::CrossPromoViewModel* crossPromo = screen.get();
  Views::CrossPromoView* view = crossPromo ? crossPromo->View() : nullptr;
  UIModule* module = UIModule::Instance();
  auto* victory = module ? module->Get<ViewModels::VictoryViewModel>() : nullptr;
  engine::ui::Button* close = victory && victory->View() ? victory->View()->CrossPromoLargeCloseButton() : nullptr;
  if (!view || !close) co_return;
  const engine::SceneObject large = view->ContentLargeWin();
  close->sceneObject().SetActive(large && large.activeSelf());
}

}  // namespace

void CrossPromoModel::Initialize() {
  GetSmallMapPromoItem();
  GetSmallWinPromoItem();
  GetLargeWinPromoItem();
}

void CrossPromoModel::GetSmallMapPromoItem() {
  // Cleared before the early return, so that without a screen no stale card is left to be tapped.
  currentSmallMapPromo.reset();
  ViewModels::CrossPromoViewModel* screen = viewModel.get();
  if (!screen) return;
  currentSmallMapPromo = Pick(screen->promoSmallMapItems);
  Views::CrossPromoView* view = screen->View();
  if (!view) return;
  ShowPicture(view->PromoSmallMapImage(), currentSmallMapPromo);
  const int level = PlayerData::LastPlayedLevel();
  Show(view->ContenSmallMap(), level >= 2 && currentSmallMapPromo);
}

void CrossPromoModel::GetSmallWinPromoItem() {
  currentSmallWinPromo.reset();
  ViewModels::CrossPromoViewModel* screen = viewModel.get();
  if (!screen) return;
  currentSmallWinPromo = Pick(screen->promoSmallWinItems);
  Views::CrossPromoView* view = screen->View();
  if (!view) return;
  ShowPicture(view->PromoSmallWinImage(), currentSmallWinPromo);
  const int level = PlayerData::LastPlayedLevel();
  Show(view->ContentSmallWin(), level >= 2 && level % 2 != 0 && currentSmallWinPromo);
}

void CrossPromoModel::GetLargeWinPromoItem() {
  currentLargeWinPromo.reset();
  ViewModels::CrossPromoViewModel* screen = viewModel.get();
  if (!screen) return;
  currentLargeWinPromo = Pick(screen->promoLargeWinItems);
  Views::CrossPromoView* view = screen->View();
  if (!view) return;
  ShowPicture(view->PromoLargeWinImage(), currentLargeWinPromo);
  const int level = PlayerData::LastPlayedLevel();
  // The two win cards exclude each other: the small one needs an odd level, while 10 and the
  // multiples of 20 are even. Level 21 can show the small card, level 40 the large one.
  Show(view->ContentLargeWin(), (level % 20 == 0 || level == 10) && currentLargeWinPromo);
}

void CrossPromoModel::SmallMapPromoClickAction() {
  ViewModels::CrossPromoViewModel* screen = viewModel.get();
  Click(currentSmallMapPromo, screen && screen->View() ? screen->View()->ContenSmallMap() : engine::SceneObject());
}

void CrossPromoModel::SmallWinPromoClickAction() {
  ViewModels::CrossPromoViewModel* screen = viewModel.get();
  Click(currentSmallWinPromo, screen && screen->View() ? screen->View()->ContentSmallWin() : engine::SceneObject());
}

void CrossPromoModel::LargeWinPromoClickAction() {
  ViewModels::CrossPromoViewModel* screen = viewModel.get();
  Click(currentLargeWinPromo, screen && screen->View() ? screen->View()->ContentLargeWin() : engine::SceneObject());
}

engine::Routine CrossPromoModel::LargeCrossPromoCloseButtonActive() { return ShowLargeCloseButtonLater(viewModel); }

void CrossPromoModel::Click(std::shared_ptr<CrossPromoItem> card, engine::SceneObject place) {
  if (!card) return;
  engine::Application::OpenURL(card->promoAndroidUrl);
  // Stored before the new picks, so that they read the card as tapped.
  PlayerData::SetCrossPromoData(Key(*card), 1);
  if (ViewModels::CrossPromoViewModel* screen = viewModel.get()) screen->InitializeCrossPromo();
  // Comes last, because the new pick may have just shown this place again.
  Show(place, false);
}

}  // namespace Models
