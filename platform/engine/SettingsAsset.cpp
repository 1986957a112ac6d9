// Reading settings assets from their JSON objects, in files and inline.

#include "platform/engine/SettingsAsset.h"

#include "platform/engine/LibraryTypes.h"
#include "platform/engine/detail/Content.h"

namespace engine {

// Creates settings assets from JSON objects and writes them back, driven by the field tables kept
// in AssetTypes. Reading picks a registered type, from the object's "type" entry or else from the
// request, creates an instance and lets its table fill it. The inline form goes through the same
// reader and then checks that the result fits the field. Writing and the two lookups start from
// the object's dynamic type instead.
const FieldTable& SettingsAsset::fields() const {
  static const FieldTable none;
  const RegisteredType<SettingsAsset>* type = AssetTypes::Find(typeid(*this));
  return type ? *type->fields : none;
}

std::string SettingsAsset::typeName() const {
  const RegisteredType<SettingsAsset>* type = AssetTypes::Find(typeid(*this));
  return type ? type->name : std::string();
}

namespace detail {

std::shared_ptr<Asset> ReadSettings(const Json& in, const AssetRequest& request, FieldReader& reader) {
  if (request.kind != AssetRequest::Kind::Settings) {
    reader.Fail("a " + request.typeName + " can't be written inline");
    return nullptr;
  }
  // Problems go to the reader and come back as null, so callers have to test the result.
  if (!in.is_object()) {
    reader.Fail("expected an object of field values, got " + std::string(JsonTypeName(in)));
    return nullptr;
  }
  // The type to use when the object names none; it is null when the requested type can't be
  // created by itself.
  const RegisteredType<SettingsAsset>* type = request.plain;
  if (auto named = in.find("type"); named != in.end()) {
    auto scope = reader.Enter("type");
    if (!named->is_string()) {
      reader.Fail("expected the name of a settings-asset type, got " + std::string(JsonTypeName(*named)));
      return nullptr;
    }
    type = AssetTypes::Find(named->get_ref<const std::string&>());
    if (!type) {
      reader.Fail(UnknownTypeMessage("settings-asset", named->get_ref<const std::string&>()));
      return nullptr;
    }
  }
  if (!type) {
    reader.Fail("the file names no type, and a " + request.typeName + " can't be made as it stands");
    return nullptr;
  }
  std::shared_ptr<SettingsAsset> asset(type->create().release());
  // The table is the registered type's own: hand it the object as that type.
  if (!type->fields->ReadAt(dynamic_cast<void*>(asset.get()), in, reader, {"type"})) return nullptr;
  return asset;
}

std::shared_ptr<Asset> ReadInlineAsset(const Json& in, const AssetRequest& request, FieldReader& reader) {
  std::shared_ptr<Asset> asset = ReadSettings(in, request, reader);
  // ReadSettings takes a registered type without comparing it with the requested one, so that
  // check happens here, on the finished object.
  if (asset && !request.accepts(*asset)) {
    reader.Fail("a " + static_cast<SettingsAsset&>(*asset).typeName() + " is not a " + request.typeName);
    return nullptr;
  }
  return asset;
}

Json WriteInlineAsset(const Asset& asset, FieldWriter& writer) {
  const auto* settings = dynamic_cast<const SettingsAsset*>(&asset);
  const RegisteredType<SettingsAsset>* type = settings ? AssetTypes::Find(typeid(*settings)) : nullptr;
  // Gives JSON null for an asset that is not a settings asset or whose type is not registered, as
  // its fields can't be listed.
  if (!type) return nullptr;
  Json out = type->fields->WriteAt(dynamic_cast<const void*>(settings), writer);
  // Written after the fields, so the type name wins over a field that is also called "type".
  out["type"] = type->name;
  return out;
}

}  // namespace detail

}  // namespace engine
