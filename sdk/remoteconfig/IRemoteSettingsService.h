#pragma once
// IRemoteSettingsService: the contract of a remote-configuration provider of the remote-settings
// module (Cavish). A provider registers itself by name (Cavish::RegisterService) from its
// load-time hook, is started by the module, and serves the current value of a remote key in the
// form of the field it is meant for.
//
//   KordinModule::StoredValue value = provider.GetValue(RemoteValueType::Of(field), "adsEnabled");
//   if (value.IsNull()) ...   // the provider has nothing for the key
//
// WhenReady (from IAsyncInitialize) reports the provider's first final state once; the module
// counts each provider once, a failed one like a successful one.

#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "sdk/core/contracts/IAsyncInitialize.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::CavishModule {

// The form a remote value is asked for in: the kind of the field it is meant for (bool, int,
// int64, float, double, text, enum; a list or record field marked JSON is asked for as its text)
// and, for an enum, the enum type's name.
struct RemoteValueType {
  engine::FieldKind kind = engine::FieldKind::String;
  std::string typeName;

  static RemoteValueType Of(const engine::Field& field) { return {field.kind(), field.typeName()}; }
};

class IRemoteSettingsService : public Toskel::IAsyncInitialize {
 public:
  // Starts the provider; a second call only logs an error.
  virtual void Initialize() = 0;
  // The provider finished its start successfully.
  virtual bool Ready() const = 0;
  // The provider's value for `key` in the form `type` names (bool, Int32, Int64, Single, Double,
  // text, or for an enum an integer or the enum value); Null when it has none.
  virtual KordinModule::StoredValue GetValue(const RemoteValueType& type, std::string_view key) = 0;
};

}  // namespace QuillmoorGames::CavishModule
