/*
 * Reads and writes the shared coin total under one preference key and turns text widgets into
 * numbers and back, accepting a null widget in each text helper.
 */
#include "game/screens/legacy/CoinTotal.h"

#include "game/foundation/Utilities.h"
#include "platform/engine/StoredPreferences.h"

namespace Legacy {

int StoredTotal() { return engine::StoredPreferences::Current().GetInt(kTotalCoinKey, 0); }

void StoreTotal(int total) { engine::StoredPreferences::Current().SetInt(kTotalCoinKey, total); }

std::optional<int> ReadWholeNumber(const engine::ui::Text* text) {
  if (!text) return std::nullopt;
  return Utilities::ParseWholeNumber(text->text());
}

// std::to_string yields a std::string, so this calls the overload below, which holds the null
// check.
void Write(engine::ui::Text* text, int value) { Write(text, std::to_string(value)); }

void Write(engine::ui::Text* text, std::string value) {
  if (text) text->setText(std::move(value));
}

}  // namespace Legacy
