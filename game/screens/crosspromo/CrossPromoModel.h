#pragma once
// Models::CrossPromoModel: the cards picked for the three places (the hub map's small card, the
// victory screen's small and large cards) and the taps on them.
//
// A pick walks its place's list: a card counts when its tapped mark (PlayerData::GetCrossPromoData
// under its promoName) is 0; while the walk has met only tapped cards it clears their marks and the
// list's last card's, for the next pick. The eligible cards get draw ranges weighted by oddRatio
// (min s, max s + s * oddRatio, then s = max + 1), one number is drawn from the engine's random
// numbers in [0, s), and the card whose range holds it is picked; its picture goes into the place's
// image. The place's card shows by the level (PlayerData::LastPlayedLevel n): the small map card
// from n = 2, the small win card at odd n from 3, the large win card at n = 10 and at every
// multiple of 20; otherwise it is hidden, and so is a place with no card.
//
// A tap on a place opens its card's address, marks the card tapped, picks all three places again
// and hides the tapped place; a place without a card ignores its tap.

#include <functional>
#include <memory>
#include <vector>

#include "game/foundation/CrossPromoItem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace ViewModels {
class CrossPromoViewModel;
}

namespace Models {

class CrossPromoModel {
 public:
  // Picks the small map card, then the small win card, then the large win card.
  void Initialize();
  void GetSmallMapPromoItem();
  void GetSmallWinPromoItem();
  void GetLargeWinPromoItem();

  void SmallMapPromoClickAction();
  void SmallWinPromoClickAction();
  void LargeWinPromoClickAction();

  // Waits 5 s of real time, then shows the victory screen's large-card close button exactly when
  // the large card's place is shown at that moment.
  engine::Routine LargeCrossPromoCloseButtonActive();

  std::shared_ptr<CrossPromoItem> currentSmallMapPromo;
  std::shared_ptr<CrossPromoItem> currentSmallWinPromo;
  std::shared_ptr<CrossPromoItem> currentLargeWinPromo;
  // Set by the screen manager when it opens the screen.
  std::function<void()> CloseAction;
  engine::Ref<ViewModels::CrossPromoViewModel> viewModel;

 private:
  // The card is taken by value: the new picks replace the member it came from.
  void Click(std::shared_ptr<CrossPromoItem> card, engine::SceneObject place);
};

}  // namespace Models
