/*
 * Runs a round of chest opening and animates the coins it pays. GetCoin gathers the gain and
 * passes to openChest, which uses up a key and, once i reaches the key count, stores the gain and
 * starts both the count-up and the delayed continue step. OnUpdate then moves the two shown
 * numbers until control drops. The stored total is written in one go, so the count-up is display
 * alone.
 */
#include "game/screens/legacy/ChestUI.h"

#include "game/screens/legacy/CoinTotal.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Scenes.h"

namespace {

constexpr double kContinueDelaySeconds = 2;
constexpr const char* kResetScene = "UIFullScene";
// A chest's coins: a whole number from 5 to 20, times 5.
constexpr int kLowestFifth = 5, kHighestFifth = 20, kCoinsPerFifth = 5;

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

}  // namespace

engine::Ref<ChestUI> ChestUI::chestUI;

void ChestUI::DeclareFields(engine::FieldList<ChestUI>& fields) {
  fields.Add("coinQuantities", &ChestUI::coinQuantities)
      .Add("keyList", &ChestUI::keyList)
      .Add("chestButList", &ChestUI::chestButList)
      .Add("starImg", &ChestUI::starImg)
      .Add("contBtn", &ChestUI::contBtn)
      .Add("winCoinTx", &ChestUI::winCoinTx)
      .Add("totCoinTx", &ChestUI::totCoinTx);
}

void ChestUI::OnCreate() { chestUI = this; }

void ChestUI::OnStart() {
  const int total = Legacy::StoredTotal();
  Legacy::Write(totCoinTx.get(), total);
  oldCoin = total;
  for (const auto& quantity : coinQuantities) {
    // The bound passed is one past the highest, so 20 can come up and the amounts run from 5 * 5 =
    // 25 to 20 * 5 = 100.
    const int fifths = engine::RandomNumbers::Get().IntBetween(kLowestFifth, kHighestFifth + 1);
    Legacy::Write(quantity.get(), fifths * kCoinsPerFifth);
  }
}

void ChestUI::OnUpdate() {
  if (!control) return;
  // A gain of 50 takes ten frames: coinCount reaches 50 as lowCount reaches 0, and the eleventh
  // frame fails the lowCount test and clears control.
  if (coinCount <= static_cast<float>(newCoin) && lowCount >= 1) {
    coinCount += Legacy::kCountStep;
    lowCount -= Legacy::kCountStep;
    Legacy::Write(winCoinTx.get(), static_cast<int>(lowCount));
    Legacy::Write(totCoinTx.get(), static_cast<int>(coinCount) + tempCoin);
  } else {
    control = false;
  }
}

void ChestUI::GetCoin(engine::ui::Text* gain) {
  if (std::optional<int> coins = Legacy::ReadWholeNumber(gain)) lastGain_ = *coins;
  gainedCoin += lastGain_;
  openChest();
}

void ChestUI::openChest() {
  const int keys = static_cast<int>(keyList.size());
  if (i >= 0 && i < keys && keyList[static_cast<std::size_t>(i)].activeSelf()) {
    keyList[static_cast<std::size_t>(i)].SetActive(false);
    ++i;
  }
  // With an empty key list this passes on the first press, and the gain is granted at once.
  if (i < keys) return;
  // i stays at the key count from here on, so a further press would reach the grant again; the
  // buttons are disabled before anything is stored.
  for (const auto& chest : chestButList) {
    if (engine::ui::Button* button = chest.get()) button->setInteractable(false);
  }
  Show(starImg, true);
  Legacy::StoreTotal(Legacy::StoredTotal() + gainedCoin);
  StartCountUp(gainedCoin);
  StartRoutine(ShowContinueLater());
}

void ChestUI::winCoin(int value) { StartCountUp(value); }

void ChestUI::ChestReset() { engine::Scenes::LoadScene(kResetScene); }

void ChestUI::StartCountUp(int value) {
  // tempCoin keeps the base of the shown total while oldCoin moves straight to its end value, so a
  // later count starts from where this one ends.
  tempCoin = oldCoin;
  coinCount = 0;
  newCoin = value;
  oldCoin += value;
  lowCount = static_cast<float>(value);
  control = true;
}

engine::Routine ChestUI::ShowContinueLater() {
  co_await engine::WaitGameSeconds(kContinueDelaySeconds);
  Show(starImg, false);
  Show(contBtn, true);
}
