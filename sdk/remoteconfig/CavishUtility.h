#pragma once
// CavishUtility: how remote fields, cache entries and provider values meet. A cache entry keeps a
// value in the form of its field: bool, Int32, Int64, Single, Double, text; an enum as its number
// (Int32 when taken from the field); a field marked with the JSON parser as compact JSON text.
//
//   std::string id = CavishUtility::GetCacheId(mark.Name(), asset, field);    // the key, normally
//   StoredValue value = CavishUtility::ExtractValue(asset, field, mark.ParserType());
//   if (!CavishUtility::HasFieldForm(value, field, mark.ParserType())) ...

#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::CavishModule {

class CavishUtility {
 public:
  using Parser = Attributes::RemoteSettingAttribute::Parser;

  // Whether the key is empty or white space only.
  static bool IsBlank(std::string_view key);
  // The key, unless it is blank; then "<asset name>_<field name>".
  static std::string GetCacheId(std::string_view key, const engine::SettingsAsset& asset, const engine::Field& field);
  // The field's current value as a cache value (see the header's opening).
  static KordinModule::StoredValue ExtractValue(const engine::SettingsAsset& asset, const engine::Field& field,
                                                Parser parser);
  // Whether the remote-settings cache can hold the field: bool, a whole or floating-point number,
  // text, an enum, or anything marked with the JSON parser.
  static bool CanHold(const engine::Field& field, Parser parser);
  // Whether `value` is of the form the field takes: an enum field any whole number or enum value
  // (what the field itself, either provider or an older cache wrote); a floating-point field a
  // finite number of its own width; JSON fields text or nothing; the others their exact form.
  static bool HasFieldForm(const KordinModule::StoredValue& value, const engine::Field& field, Parser parser);
  // The value as JSON, as fields are set from it: numbers, flags, text; nothing as null.
  static engine::Json ToJson(const KordinModule::StoredValue& value);
  // The value as a log line shows it: text as it is, numbers and flags in the invariant form
  // ("True", "0.5"), nothing as "null", anything else as JSON.
  static std::string ToText(const KordinModule::StoredValue& value);
  // The form's name for messages ("Int32", "Single", "String", "Null", ...).
  static std::string FormName(const KordinModule::StoredValue& value);
};

}  // namespace QuillmoorGames::CavishModule
