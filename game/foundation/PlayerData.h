#pragma once
// Models::PlayerData: the game's persistent player record. Every property reads or writes one key
// of the engine's stored preferences on every access; a missing key gives the property's default.
// Nothing is kept in memory and no save is asked for (the preferences reach their file on pause,
// focus loss and quit).
//
//   Models::PlayerData::SetCoin(Models::PlayerData::Coin() + 150);
//   if (Models::PlayerData::SoundEnabled()) ...
//   engine::ScopedConnection spy = Models::PlayerData::CoinChanged().Connect([](int before, int after) { ... });
//
// The properties, their keys, types, encodings and defaults are declared once, in
// PlayerDataProperties.inc; Properties() lists them. Stored forms:
//   - int, float and string properties as their own kind; a key read as another kind than it holds
//     gives the default;
//   - bools as int: 1 for true, 0 for false, true only when exactly 1; the inverted ones
//     (SoundEnabled under "MutePreference", IsFirstDayPolygonLevel) 0 for true, any other number
//     for false, a missing key true;
//   - id lists as ids joined with ","; dates as the text of a DateCode ("" never set).
// IsBattlePassOpen writes the key IsSubscriptionOpen reads, and DidGatchaTutorialOpen reads the
// case screen's flag "DidGatchaOpen"; every other property has a key of its own.
//
// Setting Coin raises CoinChanged(stored balance, new balance) first, also when the two are equal;
// a listener reading Coin then still sees the old balance.
//
// GetMarketItem/SetMarketItem keep an int under "MI_" + id. GetCrossPromoData/SetCrossPromoData
// keep a cross-promotion entry's click flag under the entry's name itself; a name that is one of
// the record's keys (or starts with "MI_") is refused with an Error line: it reads 0 and is never
// written, so no entry can overwrite a property.
//
// Main thread; the current engine's preferences.

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/Signal.h"

namespace Models {

// How a property's value sits in its stored-preference value.
enum class PlayerValueEncoding { Plain, Inverted, IdList, Date };
enum class PlayerValueType { Int, Float, String, Bool };

// One property of the record, as PlayerDataProperties.inc declares it.
struct PlayerProperty {
  std::string_view name;
  std::string_view key;
  PlayerValueType type;
  PlayerValueEncoding encoding;
  std::variant<int, float, bool, std::string_view> defaultValue;
};

class PlayerData {
 public:
#define PLAYER_DATA_PROPERTY(Name, Key, Type, Encoding, Default) \
  static Type Name();                                             \
  static void Set##Name(Type value);
#include "game/foundation/PlayerDataProperties.inc"
#undef PLAYER_DATA_PROPERTY

  static int GetMarketItem(std::string_view id);
  static void SetMarketItem(std::string_view id, int value);
  static int GetCrossPromoData(std::string_view name);
  static void SetCrossPromoData(std::string_view name, int value);

  // Raised by every SetCoin before it stores: (the stored balance, the new balance).
  static engine::Sink<void(int, int)> CoinChanged();

  // Every property in declaration order.
  static std::span<const PlayerProperty> Properties();
  // Whether `key` is the key of a property or of a market item (the names a cross-promotion entry
  // may not take).
  static bool IsRecordKey(std::string_view key);

  static constexpr std::string_view kMarketItemPrefix = "MI_";
};

}  // namespace Models
