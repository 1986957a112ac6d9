#pragma once
// RemoteSettingAttribute: marks a settings-asset field as remotely configurable. It goes into the
// field's declaration, so the one field table serves loading, the debug pages and the
// remote-settings module:
//
//   fields.Add("sceneId", &GameConfig::sceneId, RemoteSettingAttribute("gameSceneId"), engine::Range{0, 100});
//   fields.Add("TestDeviceIds", &GameConfig::TestDeviceIds,
//              RemoteSettingAttribute("gameTestDeviceIds", false, RemoteSettingAttribute::Parser::JSON));
//
// Name is the remote key. UseAsDefault: when a second marked field with the same key is registered,
// its value replaces the default already held for the key. ParserType JSON: the remote value is
// JSON text, read into the field's type.
//
// SetRemoteField is the one door through which a remote or cached value reaches a field: a value
// the field can't take (malformed JSON, the wrong type, outside the field's engine::Range) leaves
// the field as it was, with an Error line.

#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "sdk/core/logging/ILog.h"

namespace QuillmoorGames::CavishModule::Attributes {

class RemoteSettingAttribute {
 public:
  enum class Parser : int { None = 0, JSON = 1 };

  explicit RemoteSettingAttribute(std::string name, bool useAsDefault = false, Parser parser = Parser::None)
      : name_(std::move(name)), useAsDefault_(useAsDefault), parser_(parser) {}

  const std::string& Name() const { return name_; }
  bool UseAsDefault() const { return useAsDefault_; }
  Parser ParserType() const { return parser_; }

 private:
  std::string name_;
  bool useAsDefault_;
  Parser parser_;
};

}  // namespace QuillmoorGames::CavishModule::Attributes

namespace QuillmoorGames::CavishModule {

// Whether any field of the table carries a RemoteSettingAttribute.
bool HasRemoteSettings(const engine::FieldTable& fields);

// Sets `field` of `asset` from `value`. With the JSON parser `value` is JSON text (empty text or
// null: nothing happens). On failure the field keeps its value and `log` gets Error
// "Couldn't parse {field} ({value type})->({field type}): {value}" for bad JSON, or
// "Couldn't set value to: {field} ({field type})" for a value of the wrong type or range; both
// with the reason. True when the field was set.
bool SetRemoteField(engine::SettingsAsset& asset, const engine::Field& field, const engine::Json& value,
                    ::QuillmoorGames::Utilities::ILog& log);

}  // namespace QuillmoorGames::CavishModule
