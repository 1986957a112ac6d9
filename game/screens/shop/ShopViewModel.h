#pragma once
// ViewModels::ShopViewModel: the shop screen. It binds the widgets to Models::ShopModel, keeps one
// pager cell and one dot per entry of the shown page (made on demand, kept between openings and
// trimmed to the page), fills the browsed item's price, buttons and statistics (compared with the
// starting weapon, catalogue entry "0"), and runs the first-visit tutorial: the feature panel at
// the configured level, then the category hint, then the shop hint after the first tab change.
// The player's cameras are hidden while it is open; every level start shows the level's vision
// through it (ItemVisionOnLevel).
//
//   shop->UpdateSelectedItem(true, "12");   // the award map shows an item it granted
//
// Main thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "game/gameplay/level/LevelBehaviour.h"
#include "game/screens/shop/ShopItemElement.h"
#include "game/screens/shop/ShopModel.h"
#include "game/screens/shop/ShopView.h"
#include "game/ui/ViewModel.h"
#include "game/ui/widgets/Indicators.h"
#include "platform/base/Math.h"
#include "platform/base/Signal.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"

namespace ViewModels {

class ShopViewModel : public Rendal::Core::ViewModel<Views::ShopView, Models::ShopModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::ShopView, Models::ShopModel>;

  static void DeclareFields(engine::FieldList<ShopViewModel>& fields);

  // Every opening, after ShopModel::Initialize: the ticket badges, the model's values (each at once
  // with its current value), the buttons, the store's player image and the first-visit tutorial.
  void Bind() override;
  // Drops every subscription of Bind, puts the player image home and hides the store's player.
  void Unbind() override;

  // A tab was touched: the model shows its page.
  void OnCategorySelected(Enumerations::ShopItemCategory category);
  // One cell and one dot per entry, each cell filled as open (Set) or level-locked (SetLock with the
  // placeholder and the entry's ladder step); new cells are made, surplus ones destroyed from the
  // end. An open entry's item becomes buyable (CanBuy). `init` is not used.
  void UpdateItemList(bool init, const std::vector<Models::ShopItemModel*>& itemEntries);
  // The browsed item's buttons, price text, colour and coin icon, its dot and the pager's page.
  void UpdateSelectedItem(bool init, const std::string& itemId);
  // The statistics panel for `shopEntry`: weapon figures against the starting weapon, the armor's
  // name, the level that opens a locked entry.
  void ItemStatsData(Models::ShopItemModel* shopEntry);
  // The pager settled on `selectedPageIndex`.
  void OnSelectionChangeEnd(int selectedPageIndex);
  // Shows the case box and hides every statistic row.
  void ClosedFeaturesPanel();
  void CategorieTutoClose();
  void FeatureTutoClose();

  // At every level start: the top bar's vision label off for the plain day and night visions, on
  // with "THERMAL VISION ACTIVE" or "NIGHT VISION ACTIVE" for the scopes' visions; then the
  // level's vision goes onto the scene. Any other vision changes nothing.
  void ItemVisionOnLevel(LevelBehaviour* currentLevel);

  // The model's values.
  void OnLockStateChanged(bool init, const bool& value);
  void OnSelectedPageSetOrUpdated(bool init, const Enumerations::ShopItemCategory& category);
  void OnShopCurrentStateChanged(bool init, const Models::ShopModel::ShopPageState& state);
  void OnCanWatchAdsSetOrChanged(bool init, const bool& value);
  void OnItemUnlockedAndSelected();

  // The canvas of the shop's highlighted feature, drawn above the rest while it keeps its own order.
  engine::ui::Canvas* FeatureCanvas() const;
  engine::SceneObject ShopTutorialPanel() const;
  const std::vector<engine::Ref<Views::ShopItemElement>>& Elements() const { return elements; }
  const std::vector<engine::Ref<Views::PageIndicatorElement>>& Indicators() const { return indicators; }

  // The cell and the dot that new ones are copied from.
  engine::Ref<Views::ShopItemElement> itemElementTemplate;
  engine::Ref<Views::PageIndicatorElement> indicatorTemplate;
  // The price text's colour when the coins cover the price, and when not (or for a level lock).
  engine::Color positiveFeedbackColor{0, 1, 0, 1};
  engine::Color negativeFeedbackColor{1, 0, 0, 1};
  // The coin icon beside a price.
  engine::AssetRef<engine::render::Sprite> inGameMoneyTexture;
  // The cameras hidden while the shop is open.
  std::vector<engine::Ref<engine::render::Camera>> playerCameras;
  // The placeholder whose thumbnail and rarity a locked cell shows.
  Models::ShopItemModel dummyModel;
  // The next pager settle comes from a page change made here.
  bool internalPageChange = false;
  // The pager reported a page outside the list and the screen was blocked.
  bool recoverScrollerOutOfRange = false;

 private:
  // The ladder steps by item id, made again when the catalogue builds its ladders again.
  struct LadderIndex {
    const Models::LockShopItemwAdsModel* ladder = nullptr;
    std::size_t size = 0;
    std::unordered_map<std::string, const Models::LockShopItemwAdsModel*> steps;
  };

  // Fills `cell` with `entry` by the open or locked rule.
  void FillCell(Views::ShopItemElement& cell, Models::ShopItemModel* entry, int lastPlayedLevel);
  void AddCell(Models::ShopItemModel* entry, int lastPlayedLevel, const engine::ObjectFile& cellCopy,
               const engine::ObjectFile* dotCopy);
  // The step of a weapon or armor entry on its ladder; none for another entry or one not on it.
  const Models::LockShopItemwAdsModel* LadderStep(const Models::ShopItemModel& entry);
  void RemoveCell(int index);
  std::string Localized(const char* key) const;

  std::vector<engine::Ref<Views::ShopItemElement>> elements;
  std::vector<engine::Ref<Views::PageIndicatorElement>> indicators;
  std::vector<engine::ScopedConnection> bound_;
  LadderIndex weaponSteps_;
  LadderIndex armorSteps_;
};

}  // namespace ViewModels
