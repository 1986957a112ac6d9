/*
 * Sells and equips looks, with the stored preferences as the record of what is bought and used.
 * buy and use write the marks, and OnUpdate redraws the buttons from them every frame, so neither
 * has to switch the buttons itself. The coin total exists twice: the stored one, which decides
 * what can be bought, and the shown one, which StartCountDown sets moving and OnUpdate lowers step
 * by step.
 */
#include "game/screens/legacy/NewShopManager.h"

#include <string>

#include "game/screens/legacy/CoinTotal.h"
#include "platform/engine/StoredPreferences.h"

namespace Managers {
namespace {

constexpr const char* kImageKey = "imageKey";
constexpr const char* kBoughtKeyPrefix = "buttonKey_";
constexpr const char* kUsedKeyPrefix = "useKey_";

engine::StoredPreferences& Prefs() { return engine::StoredPreferences::Current(); }
std::string BoughtKey(int look) { return kBoughtKeyPrefix + std::to_string(look); }
std::string UsedKey(int look) { return kUsedKeyPrefix + std::to_string(look); }

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

void Show(engine::Component* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

void SetInteractable(engine::ui::Button* button, bool interactable) {
  if (button) button->setInteractable(interactable);
}

}  // namespace

void NewShopManager::DeclareFields(engine::FieldList<NewShopManager>& fields) {
  fields.Add("mainCustomImage", &NewShopManager::mainCustomImage)
      .Add("totalCoin", &NewShopManager::totalCoin)
      .Add("customImages", &NewShopManager::customImages)
      .Add("buyButtons", &NewShopManager::buyButtons)
      .Add("useButtons", &NewShopManager::useButtons)
      .Add("priceTexts", &NewShopManager::priceTexts);
}

void NewShopManager::OnStart() {
  ShowLook(Prefs().GetInt(kImageKey, 0));
  Legacy::Write(totalCoin.get(), Legacy::StoredTotal());
  for (std::size_t i = 0; i < buyButtons.size(); ++i) {
    controlButton.push_back(false);
    const std::string key = BoughtKey(static_cast<int>(i));
    // Leaves each mark stored as 0 or 1. A missing mark is written as 0, and so is any other
    // value, which PlayerPrefButtons would otherwise take as bought because it tests for non-zero.
    if (Prefs().GetInt(key, 0) != 1) Prefs().SetInt(key, 0);
  }
  for (std::size_t i = 0; i < useButtons.size(); ++i) {
    const std::string key = UsedKey(static_cast<int>(i));
    if (Prefs().GetInt(key, 0) != 1) Prefs().SetInt(key, 0);
  }
}

void NewShopManager::OnUpdate() {
  PlayerPrefButtons();
  for (std::size_t i = 0; i < controlButton.size(); ++i) {
    if (controlButton[i]) SetInteractable(At(buyButtons, static_cast<int>(i)), false);
  }
  // Read before the count-down writes its next step, so oldCoin holds the figure shown when the
  // frame began. Text that can't be read leaves the previous value in place.
  if (std::optional<int> shown = Legacy::ReadWholeNumber(totalCoin.get())) oldCoin = *shown;
  if (control) {
    if (coinCount <= static_cast<float>(newCoin) && lowCount >= 1) {
      lowCount -= Legacy::kCountStep;
      coinCount += Legacy::kCountStep;
      Legacy::Write(totalCoin.get(), tempCoin - static_cast<int>(coinCount));
    } else {
      control = false;
    }
  }
  // The stored total decides, not the shown one: it runs above the stored total while counting down.
  const int stored = Legacy::StoredTotal();
  // Runs last, so for a look with a price text it overrides what PlayerPrefButtons and
  // controlButton set earlier in the frame. With 120 stored, a price of 100 enables the button and
  // one of 150 disables it.
  for (std::size_t i = 0; i < priceTexts.size(); ++i) {
    const std::optional<int> price = Price(static_cast<int>(i));
    SetInteractable(At(buyButtons, static_cast<int>(i)), price && stored >= *price);
  }
}

void NewShopManager::PlayerPrefButtons() {
  for (std::size_t i = 0; i < buyButtons.size(); ++i) {
    const int look = static_cast<int>(i);
    engine::ui::Button* buyButton = At(buyButtons, look);
    engine::ui::Button* useButton = At(useButtons, look);
    if (Prefs().GetInt(BoughtKey(look), 0) != 0) {
      Show(buyButton, false);
      Show(useButton, true);
      // The equipped look's button stays visible but can't be pressed.
      SetInteractable(useButton, Prefs().GetInt(UsedKey(look), 0) == 0);
    } else {
      SetInteractable(buyButton, true);
      Show(useButton, false);
    }
  }
}

void NewShopManager::buy(int itemId) {
  const std::optional<int> price = Price(itemId);
  const int stored = Legacy::StoredTotal();
  // Price gives none for a negative id, so past this line itemId is a valid index into buyButtons.
  // Nothing has been changed yet when the purchase is refused.
  if (!price || itemId >= static_cast<int>(buyButtons.size()) || stored < *price) return;
  id = itemId;
  if (itemId < static_cast<int>(controlButton.size())) controlButton[static_cast<std::size_t>(itemId)] = true;
  currentButton = At(buyButtons, itemId);
  ShowLook(itemId);
  Prefs().SetInt(kImageKey, itemId);
  StartCountDown(*price);
  // Uses the total read at the top; StartCountDown touches the shown figures and leaves the stored
  // one to this line.
  Legacy::StoreTotal(stored - *price);
  Prefs().SetInt(BoughtKey(itemId), 1);
  use(itemId);
}

void NewShopManager::use(int itemId) {
  id = itemId;
  ShowLook(itemId);
  Prefs().SetInt(kImageKey, itemId);
  Prefs().SetInt(UsedKey(itemId), 1);
  for (std::size_t i = 0; i < useButtons.size(); ++i) {
    const int look = static_cast<int>(i);
    engine::ui::Button* useButton = At(useButtons, look);
    // PlayerPrefButtons activates the use buttons of bought looks, so an active button points to a
    // look that may hold the mark. A look whose button is hidden keeps its stored value.
    if (look != itemId && useButton && useButton->sceneObject().activeSelf()) Prefs().SetInt(UsedKey(look), 0);
  }
}

void NewShopManager::loseCoin(int value) { StartCountDown(value); }

std::optional<int> NewShopManager::Price(int look) const {
  return look >= 0 ? Legacy::ReadWholeNumber(At(priceTexts, look)) : std::nullopt;
}

void NewShopManager::ShowLook(int look) {
  engine::ui::Image* shown = mainCustomImage.get();
  engine::ui::Image* picture = At(customImages, look);
  // A look without a picture, such as a stored index past the end of the list, leaves the current
  // sprite as it is.
  if (shown && picture) shown->setSprite(picture->sprite());
}

void NewShopManager::StartCountDown(int value) {
  // Counts from the figure last read off the text. With 500 shown and a price of 100, twenty steps
  // of 5 bring lowCount to 0 and the text to 400.
  tempCoin = oldCoin;
  coinCount = 0;
  newCoin = value;
  oldCoin -= value;
  lowCount = static_cast<float>(value);
  control = true;
}

}  // namespace Managers
