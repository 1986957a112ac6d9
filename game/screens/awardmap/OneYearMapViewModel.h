#pragma once
// ViewModels::OneYearMapViewModel: the event award map. With B the start level
// (PlayerData::CanBuyOneYearLevel) and L the level reached (LastPlayedLevel), the four milestones
// are B + 25, B + 50, B + 75 and B + 100; award cell c (0 to 3) and special award cell c (4 to 7)
// open at milestone c % 4. Each opening builds the cells in a fresh copy of the container template
// and each close destroys it, taking its cells and their buttons off the view's lists.
//
// The hub map calls SliderValue each time it shows: it advances the stored slider value (0.5, 1.2,
// 1.1 or 1.2 by L's quarter of the 100 levels, nothing past them) and logs "Value: " with the
// slider's value.
//
// Main thread only.

#include <string>
#include <vector>

#include "game/screens/awardmap/AwardCell.h"
#include "game/screens/awardmap/OneYearMapModel.h"
#include "game/screens/awardmap/OneYearMapView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class OneYearMapViewModel : public Rendal::Core::ViewModel<Views::OneYearMapView, Models::OneYearMapModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::OneYearMapView, Models::OneYearMapModel>;

  static void DeclareFields(engine::FieldList<OneYearMapViewModel>& fields) {
    fields.Base<Base>()
        .Add("_awardItem", &OneYearMapViewModel::_awardItem)
        .Add("_specialAwardItem", &OneYearMapViewModel::_specialAwardItem);
  }

  // Builds the cells, wires the buttons, hides the tutorial, writes the level counter ("24/100").
  void Bind() override;
  // Drops every subscription and listener of Bind.
  void Unbind() override;

  // The page-state subscriber: builds the cells of the state's entries.
  void OnItemShopAdd(bool init, const Models::OneYearMapModel::OneYearPageState& value);
  // Builds one cell per award weapon and special award armor of `itemEntries`, in list order, in
  // a new container under elementsRoot.
  void AddItemList(bool init, const std::vector<Models::ShopItemModel*>& itemEntries);
  // Whether cell `count`'s milestone is reached.
  bool ButtonInteractable(int count) const;
  // Shows `getReward` while `value` (owned) is false and `buttonEquipped` while it is true.
  static void ButtonText(bool value, engine::SceneObject getReward, engine::SceneObject buttonEquipped);
  void TutorialClose();
  // Closes the shop when it is up, closes the map and destroys the container of this opening.
  void ClosePopUp();
  void SliderValue();
  // Whether the page state's awardId is unlocked in the catalogue.
  bool IsUnlocked() const;

  // The cell templates.
  engine::Ref<Views::AwardItemEvent> _awardItem;
  engine::Ref<Views::SpecialAwardItemEvent> _specialAwardItem;

 private:
  void AddCell(Views::AwardCell& cellTemplate, int milestoneIndex, Models::ShopItemModel* entry, bool buyShow,
               engine::Transform container);

  engine::ScopedConnection stateSubscription_;
  std::vector<engine::ScopedConnection> listeners_;
  // The buttons and cells this opening added to the view's lists.
  std::vector<engine::Ref<engine::ui::Button>> builtButtons_;
  std::vector<engine::Ref<Views::AwardCell>> builtCells_;
};

}  // namespace ViewModels
