#pragma once
// The older coin scripts' shared pieces (NewShopManager, ChestUI, BoxBar, WinCoinScript): their own
// coin total in the stored preferences, separate from the player record's coins, and the step by
// which their shown counts move each frame.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Text.h"

namespace Legacy {

// The scripts' coin total (int, 0 when missing).
inline constexpr std::string_view kTotalCoinKey = "totalCoinKey";
// Coins a shown count moves per frame.
inline constexpr int kCountStep = 5;

int StoredTotal();
void StoreTotal(int total);

// The text of `text` as a whole number; none for no text or one that is not a whole number.
std::optional<int> ReadWholeNumber(const engine::ui::Text* text);
// Writes `value` in decimal into `text`, when there is one.
void Write(engine::ui::Text* text, int value);
void Write(engine::ui::Text* text, std::string value);

}  // namespace Legacy
