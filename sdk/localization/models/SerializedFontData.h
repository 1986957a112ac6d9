#pragma once
// SerializedFontData: the font a language is shown in: the text renderer's font asset and the
// material it is drawn with (both asset paths). A record is usable only when both are set.

#include <map>
#include <optional>
#include <string>

#include "platform/serialization/FieldCodecs.h"

namespace QuillmoorGames::Localization::Models {

struct SerializedFontData {
  std::string FontAsset;
  std::string FontMaterial;

  bool Usable() const { return !FontAsset.empty() && !FontMaterial.empty(); }
  friend bool operator==(const SerializedFontData&, const SerializedFontData&) = default;

  static void DeclareFields(engine::FieldList<SerializedFontData>& fields) {
    fields.Add("FontAsset", &SerializedFontData::FontAsset).Add("FontMaterial", &SerializedFontData::FontMaterial);
  }
};

// Fonts by language code; an entry without a record says the language has one but it is missing.
using FontsByLanguage = std::map<std::string, std::optional<SerializedFontData>>;

}  // namespace QuillmoorGames::Localization::Models
