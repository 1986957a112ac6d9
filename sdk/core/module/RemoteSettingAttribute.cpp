/*
 * Tells whether a field table holds remotely settable fields, and writes one received value into
 * one field. A field marked for JSON has its text parsed first, while any other value goes to the
 * field as it arrived. Both ways end in field.Set, whose answer decides between true and an Error
 * line.
 */
#include "sdk/core/module/RemoteSettingAttribute.h"

#include <stdexcept>

namespace QuillmoorGames::CavishModule {

using Attributes::RemoteSettingAttribute;

bool HasRemoteSettings(const engine::FieldTable& fields) {
  for (const engine::Field& field : fields) {
    if (field.Attribute<RemoteSettingAttribute>()) return true;
  }
  return false;
}

bool SetRemoteField(engine::SettingsAsset& asset, const engine::Field& field, const engine::Json& value,
                    Utilities::ILog& log) {
  const RemoteSettingAttribute* mark = field.Attribute<RemoteSettingAttribute>();
  std::string problem;
  if (mark && mark->ParserType() == RemoteSettingAttribute::Parser::JSON) {
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) return false;
    // Parsing without exceptions turns malformed text into a discarded value, the same marker a
    // non-string gets, so one check catches both. The text "[1,2]" reaches Set as an array; a bare
    // number 5 is refused as not being text.
    engine::Json parsed = value.is_string() ? engine::Json::parse(value.get_ref<const std::string&>(), nullptr, false)
                                            : engine::Json(engine::Json::value_t::discarded);
    if (parsed.is_discarded()) {
      problem = value.is_string() ? "not JSON text" : "expected JSON text";
    } else if (field.Set(asset, parsed, &problem)) {
      return true;
    }
    const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
    log.Error("Couldn't parse " + field.name() + " (" + value.type_name() + ")->(" + field.typeName() + "): " + shown,
              std::invalid_argument(problem));
    return false;
  }
  if (field.Set(asset, value, &problem)) return true;
  log.Error("Couldn't set value to: " + field.name() + " (" + field.typeName() + ")", std::invalid_argument(problem));
  return false;
}

}  // namespace QuillmoorGames::CavishModule
