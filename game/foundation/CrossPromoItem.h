#pragma once
// Models::CrossPromoItem: one cross-promotion entry, a settings asset. Its promoName is also the
// stored-preference key of its click flag (PlayerData::GetCrossPromoData), so a file whose
// promoName is one of the player record's keys is refused when it loads, with an Error line: the
// flag would overwrite that property.

#include <cstdint>
#include <string>

#include "platform/engine/BuiltinResources.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/render/Texture.h"

namespace Models {

// A cross-promotion entry's name: any text that is not a player record key.
struct CrossPromoName {
  std::string value;

  operator const std::string&() const { return value; }  // NOLINT: reads as its text
  friend bool operator==(const CrossPromoName&, const CrossPromoName&) = default;
};

class CrossPromoItem : public engine::SettingsAsset {
 public:
  std::string promoAndroidUrl;  // the link a click opens
  std::string promoIosUrl;
  std::string impressionAndroidUrl;
  std::string impressionIosUrl;
  std::string deepLinkAppId;
  std::int64_t appID = 0;
  engine::AssetRef<engine::render::Sprite> promoImage;
  int oddRatio = 0;  // the entry's weight
  int promoOddMin = 0;
  int promoOddMax = 0;
  int clickValue = 0;
  CrossPromoName promoName;

  static void DeclareFields(engine::FieldList<CrossPromoItem>& fields);
};

}  // namespace Models

template <>
struct engine::FieldCodec<Models::CrossPromoName> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string TypeName() { return "CrossPromoName"; }
  static void Write(const Models::CrossPromoName& name, Json& out, FieldWriter& writer) {
    FieldCodec<std::string>::Write(name.value, out, writer);
  }
  // Fails the read for a player record key.
  static bool Read(const Json& in, Models::CrossPromoName& name, FieldReader& reader);
};
