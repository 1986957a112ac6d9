#pragma once
// ViewModels::CrossPromoViewModel: the cross-promotion cards of the hub map and the victory screen
// (see CrossPromoModel.h). The game calls InitializeCrossPromo at every won level; the card buttons
// call the three tap operations: the view's three card buttons are wired to them once, when the
// screen is made, and stay wired while it lives (Bind and Unbind wire nothing).
//
// Main thread only.

#include <memory>
#include <vector>

#include "game/foundation/CrossPromoItem.h"
#include "game/screens/crosspromo/CrossPromoModel.h"
#include "game/screens/crosspromo/CrossPromoView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/engine/BuiltinResources.h"

namespace ViewModels {

class CrossPromoViewModel : public Rendal::Core::ViewModel<Views::CrossPromoView, Models::CrossPromoModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::CrossPromoView, Models::CrossPromoModel>;

  static void DeclareFields(engine::FieldList<CrossPromoViewModel>& fields) {
    fields.Base<Base>()
        .Add("promoSmallMapItems", &CrossPromoViewModel::promoSmallMapItems)
        .Add("promoSmallWinItems", &CrossPromoViewModel::promoSmallWinItems)
        .Add("promoLargeWinItems", &CrossPromoViewModel::promoLargeWinItems);
  }

  void Initialize() override;
  void Bind() override {}
  void Unbind() override {}

  // Picks the three places' cards, then starts the large card's close-button routine.
  void InitializeCrossPromo();

  void SmallMapButtonAction() { Model->SmallMapPromoClickAction(); }
  void SmallWinButtonAction() { Model->SmallWinPromoClickAction(); }
  void LargeWinButtonAction() { Model->LargeWinPromoClickAction(); }

  // The cards of each place, in scene order. An entry that does not load (a promoName that is a
  // player record key is refused at load) is skipped.
  std::vector<engine::AssetRef<Models::CrossPromoItem>> promoSmallMapItems;
  std::vector<engine::AssetRef<Models::CrossPromoItem>> promoSmallWinItems;
  std::vector<engine::AssetRef<Models::CrossPromoItem>> promoLargeWinItems;

 private:
  engine::ScopedConnection smallMapClicked_, smallWinClicked_, largeWinClicked_;
};

}  // namespace ViewModels
