#pragma once
// CavishUtility: how remote fields, cache entries and provider values meet. A cache entry keeps a
// value in the form of its field: bool, Int32, Int64, Single, Double, text; an enum as its number
// (Int32 when taken from the field); a field marked with the JSON parser as compact JSON text.
//
//   std::string id = CavishUtility::GetCacheId(mark.Name(), asset, field);    // the key, normally
//   StoredValue value = CavishUtility::ExtractValue(asset, field, mark.ParserType());
//   if (!CavishUtility::HasFieldForm(value, field, mark.ParserType(), CavishUtility::Registration)) ...

#include <string>
#include <string_view>

#include "platform/engine/Fields.h"
#include "platform/engine/SettingsAsset.h"
#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::CavishModule {

class CavishUtility {
 public:
  using Parser = Attributes::RemoteSettingAttribute::Parser;

  // When a cache value is matched against its field: an enum entry counts at registration only as
  // an Int32, at a sync as any whole number.
  enum Moment { Registration, Sync };

  // The key, unless it is blank; then "<asset name>_<field name>".
  static std::string GetCacheId(std::string_view key, const engine::SettingsAsset& asset, const engine::Field& field);
  // The field's current value as a cache value (see the header's opening).
  static KordinModule::StoredValue ExtractValue(const engine::SettingsAsset& asset, const engine::Field& field,
                                                Parser parser);
  // Whether the remote-settings cache can hold the field: bool, a whole or floating-point number,
  // text, an enum, or anything marked with the JSON parser.
  static bool CanHold(const engine::Field& field, Parser parser);
  // Whether `value` is of the form the field takes (JSON fields: text or nothing).
  static bool HasFieldForm(const KordinModule::StoredValue& value, const engine::Field& field, Parser parser,
                           Moment moment);
  // The value as JSON, as fields are set from it: numbers, flags, text; nothing as null.
  static engine::Json ToJson(const KordinModule::StoredValue& value);
  // The value as a log line shows it: text as it is, numbers and flags in the invariant form
  // ("True", "0.5"), nothing as "null", anything else as JSON.
  static std::string ToText(const KordinModule::StoredValue& value);
  // The form's name for messages ("Int32", "Single", "String", "Null", ...).
  static std::string FormName(const KordinModule::StoredValue& value);
};

}  // namespace QuillmoorGames::CavishModule
