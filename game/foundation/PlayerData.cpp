/*
 * Turns the property list in PlayerDataProperties.inc into code by expanding it four times: as the
 * Index enum, the kProperties table, the getters and the setters. A getter looks up its descriptor
 * by Index and Read fetches the key from the preferences; a setter runs BeforeWrite, then Write.
 * Market items and cross-promotion flags bypass the table and build or take their key at run time.
 * The only state here is the coin signal, held per engine.
 */
#include "game/foundation/PlayerData.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"

namespace Models {

namespace {

// Maps a property's C++ type to its tag. For a type outside these four no branch returns, so the
// constexpr table below does not build.
template <class T>
constexpr PlayerValueType TypeOf() {
  if constexpr (std::is_same_v<T, int>) return PlayerValueType::Int;
  if constexpr (std::is_same_v<T, float>) return PlayerValueType::Float;
  if constexpr (std::is_same_v<T, bool>) return PlayerValueType::Bool;
  if constexpr (std::is_same_v<T, std::string>) return PlayerValueType::String;
}

// The default as the descriptor keeps it (strings as views of their literals).
template <class T, class D>
constexpr std::variant<int, float, bool, std::string_view> DefaultOf(D value) {
  // The cast decides which alternative the variant holds, and Read asks for exactly that one. A
  // float property declared with the default 0 must be held as 0.0f; held as the int 0,
  // std::get<float> would throw.
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string_view(value);
  } else {
    return static_cast<T>(value);
  }
}

// Expands the same list as kProperties, so each enumerator's number is its row in the table, and
// Count, coming last, is the table's size.
enum class Index : std::size_t {
#define PLAYER_DATA_PROPERTY(Name, Key, Type, Encoding, Default) Name,
#include "game/foundation/PlayerDataProperties.inc"
#undef PLAYER_DATA_PROPERTY
  Count
};

constexpr std::array<PlayerProperty, static_cast<std::size_t>(Index::Count)> kProperties = {{
#define PLAYER_DATA_PROPERTY(Name, Key, Type, Encoding, Default) \
  {#Name, Key, TypeOf<Type>(), PlayerValueEncoding::Encoding, DefaultOf<Type>(Default)},
#include "game/foundation/PlayerDataProperties.inc"
#undef PLAYER_DATA_PROPERTY
}};

const PlayerProperty& Descriptor(Index index) { return kProperties[static_cast<std::size_t>(index)]; }

engine::StoredPreferences& Prefs() { return engine::StoredPreferences::Current(); }

template <class T>
T Read(const PlayerProperty& property) {
  const engine::StoredPreferences& prefs = Prefs();
  if constexpr (std::is_same_v<T, bool>) {
    // The fallback of 0 makes a missing key read as true; the table's default is not consulted for
    // inverted properties.
    if (property.encoding == PlayerValueEncoding::Inverted) return prefs.GetInt(property.key, 0) == 0;
    return prefs.GetInt(property.key, std::get<bool>(property.defaultValue) ? 1 : 0) == 1;
  } else if constexpr (std::is_same_v<T, int>) {
    return prefs.GetInt(property.key, std::get<int>(property.defaultValue));
  } else if constexpr (std::is_same_v<T, float>) {
    return prefs.GetFloat(property.key, std::get<float>(property.defaultValue));
  } else {
    return prefs.GetString(property.key, std::get<std::string_view>(property.defaultValue));
  }
}

template <class T>
void Write(const PlayerProperty& property, const T& value) {
  engine::StoredPreferences& prefs = Prefs();
  if constexpr (std::is_same_v<T, bool>) {
    // Mirrors Read: an inverted true is stored as 0, which Read's comparison with 0 turns back
    // into true.
    const bool stored = property.encoding == PlayerValueEncoding::Inverted ? !value : value;
    prefs.SetInt(property.key, stored ? 1 : 0);
  } else if constexpr (std::is_same_v<T, int>) {
    prefs.SetInt(property.key, value);
  } else if constexpr (std::is_same_v<T, float>) {
    prefs.SetFloat(property.key, value);
  } else {
    prefs.SetString(property.key, value);
  }
}

struct CoinEvents {
  engine::Signal<void(int, int)> changed;
};

// What a write does before it stores: a coin write tells CoinChanged's listeners first.
template <Index property, class T>
void BeforeWrite(const T& value) {
  // Must run before Write, as Coin() here reads the old balance from the preferences. With 100
  // stored, SetCoin(250) emits (100, 250) and then stores 250. A SetCoin made by a listener is
  // overwritten when the outer write stores.
  if constexpr (property == Index::Coin) engine::EngineLocal<CoinEvents>::Get().changed.Emit(PlayerData::Coin(), value);
}

// True means the name is refused and already logged, so the caller must leave the preferences
// alone.
bool RefusedCrossPromoName(std::string_view name) {
  if (!PlayerData::IsRecordKey(name)) return false;
  engine::Log::Error({}, "Cross-promotion name '" + std::string(name) +
                             "' is a player record key; its click flag is not kept there");
  return true;
}

}  // namespace

#define PLAYER_DATA_PROPERTY(Name, Key, Type, Encoding, Default) \
  Type PlayerData::Name() { return Read<Type>(Descriptor(Index::Name)); }
#include "game/foundation/PlayerDataProperties.inc"
#undef PLAYER_DATA_PROPERTY

#define PLAYER_DATA_PROPERTY(Name, Key, Type, Encoding, Default)                          \
  void PlayerData::Set##Name(Type value) {                                                \
    BeforeWrite<Index::Name>(value);                                                      \
    Write<Type>(Descriptor(Index::Name), value);                                          \
  }
#include "game/foundation/PlayerDataProperties.inc"
#undef PLAYER_DATA_PROPERTY

int PlayerData::GetMarketItem(std::string_view id) {
  return Prefs().GetInt(std::string(kMarketItemPrefix) + std::string(id), 0);
}

void PlayerData::SetMarketItem(std::string_view id, int value) {
  Prefs().SetInt(std::string(kMarketItemPrefix) + std::string(id), value);
}

int PlayerData::GetCrossPromoData(std::string_view name) {
  if (RefusedCrossPromoName(name)) return 0;
  return Prefs().GetInt(name, 0);
}

void PlayerData::SetCrossPromoData(std::string_view name, int value) {
  if (RefusedCrossPromoName(name)) return;
  Prefs().SetInt(name, value);
}

engine::Sink<void(int, int)> PlayerData::CoinChanged() { return engine::EngineLocal<CoinEvents>::Get().changed; }

std::span<const PlayerProperty> PlayerData::Properties() { return kProperties; }

bool PlayerData::IsRecordKey(std::string_view key) {
  // Market keys are made from ids at run time and have no row in the table, so the prefix alone
  // decides: "MI_" plus any id counts, even if it was never stored.
  if (key.starts_with(kMarketItemPrefix)) return true;
  return std::any_of(kProperties.begin(), kProperties.end(),
                     [key](const PlayerProperty& property) { return property.key == key; });
}

}  // namespace Models
