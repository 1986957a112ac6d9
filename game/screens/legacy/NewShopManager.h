#pragma once
// Managers::NewShopManager: an older shop of looks, each bought once with the older scripts' own
// coin total (CoinTotal.h) and then equipped ("used"). It acts only when placed in a scene: its
// start, its per-frame step and the buy and use buttons bound to buy(i) and use(i).
//
// Stored preferences: "imageKey" (the equipped look), "buttonKey_" + i (1: look i bought) and
// "useKey_" + i (1: look i equipped). A buy can be pressed while the stored total covers the look's
// price; it stores the new total at once, and the shown total counts down to it 5 coins a frame.
// A total or price text that is not a whole number is not taken: the total keeps the last value
// read, and a look whose price can't be read can't be bought.
//
// Main thread.

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Managers {

class NewShopManager : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<NewShopManager>& fields);

  // Buys look `itemId` when the stored total covers its price: equips it, stores the new total and
  // the bought mark, and counts the shown total down by the price.
  void buy(int itemId);
  // Equips look `itemId`: its mark 1, the mark of every other look whose use button shows 0.
  void use(int itemId);
  // Counts the shown total down by `value`, storing nothing.
  void loseCoin(int value);
  // Shows each look's buy button (not bought) or use button (bought; usable unless equipped).
  void PlayerPrefButtons();

  engine::Ref<engine::ui::Image> mainCustomImage;
  engine::Ref<engine::ui::Text> totalCoin;
  std::vector<engine::Ref<engine::ui::Image>> customImages;
  std::vector<engine::Ref<engine::ui::Button>> buyButtons;
  std::vector<engine::Ref<engine::ui::Button>> useButtons;
  std::vector<engine::Ref<engine::ui::Text>> priceTexts;
  // Looks bought in this run.
  std::vector<bool> controlButton;
  engine::Ref<engine::ui::Button> currentButton;
  int id = -1;
  // The count-down of the shown total.
  int newCoin = 0;
  int oldCoin = 0;
  int tempCoin = 0;
  float coinCount = 0;
  float lowCount = 0;
  bool control = false;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  std::optional<int> Price(int look) const;
  void ShowLook(int look);
  void StartCountDown(int value);
};

}  // namespace Managers
