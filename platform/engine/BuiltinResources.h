#pragma once
// The game's built-in resources: the files under content/Resources, loaded by their path without
// extension, and the texts the build writes (the resource "commit_hash": the commit the game was
// built from, absent when the build had no git).
//
//   auto config = engine::BuiltinResources::Load<GameConfig>("Config/GameConfig");   // a settings asset
//   auto level = engine::BuiltinResources::Load<engine::ObjectFile>("LevelPrefabs/Level_3");
//   auto hash = engine::BuiltinResources::Load<engine::TextAsset>("commit_hash");
//
// A path names "<path>.json" or "<path>.txt" below content/Resources. TextAsset reads either file
// as text; settings assets (SettingsAsset.h) and object files (ObjectFile.h) read the JSON file.
// Loading is cached per path for the life of the engine: every caller gets the same object. A
// missing resource reads as none, quietly. A malformed file, an unknown type or a value of the
// wrong type is an Error line naming the file and the place in it, and the asset reads as none; a
// value that is merely out of place (an unknown field, out of range) is a Warning and is skipped.
// Paths that leave the resources folder ("..", absolute) name nothing. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class ObjectFile;
class SettingsAsset;

// Everything Resources gives out.
class Asset {
 public:
  Asset() = default;
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;
  virtual ~Asset() = default;

  // "Config/GameConfig"; empty for an asset written inline in another one.
  const std::string& path() const { return path_; }
  // The last part of the path ("GameConfig").
  std::string name() const;

 private:
  friend class BuiltinResources;
  std::string path_;
};

class TextAsset final : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

namespace detail {
// What a typed load asks for.
struct AssetRequest {
  enum class Kind { Text, ObjectFile, Settings } kind;
  std::string typeName;                                 // for messages
  const RegisteredType<SettingsAsset>* plain = nullptr; // made when the file names no type
  bool (*accepts)(const Asset&) = nullptr;
};

template <class T>
AssetRequest RequestFor() {
  static_assert(std::is_base_of_v<Asset, T>, "Resources load Asset types");
  AssetRequest request{AssetRequest::Kind::Text, SimpleTypeName<T>()};
  if constexpr (std::is_same_v<T, TextAsset>) {
    request.kind = AssetRequest::Kind::Text;
  } else if constexpr (std::is_base_of_v<ObjectFile, T>) {
    request.kind = AssetRequest::Kind::ObjectFile;
  } else {
    static_assert(std::is_base_of_v<SettingsAsset, T>, "a resource is a TextAsset, an ObjectFile or a SettingsAsset");
    request.kind = AssetRequest::Kind::Settings;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      request.plain = &TypeRegistry<SettingsAsset>::KnownByUse<T>();
    }
  }
  request.accepts = [](const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; };
  return request;
}

// A settings asset written inside another one: {"type": "...", fields...}.
std::shared_ptr<Asset> ReadInlineAsset(const Json& in, const AssetRequest& request, FieldReader& reader);
Json WriteInlineAsset(const Asset& asset, FieldWriter& writer);
}  // namespace detail

class BuiltinResources {
 public:
  // The asset at `path` as a T, or none (missing, damaged, or not a T).
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(path, detail::RequestFor<T>()));
  }
  // Whether a resource file (or a built-in text) exists at `path`.
  static bool Exists(std::string_view path);
  // Whether `path` is a resource path at all: relative, no "..", no backslash.
  static bool IsResourcePath(std::string_view path);

  static std::shared_ptr<Asset> Load(std::string_view path, const detail::AssetRequest& request);
};

// A reference from one asset or component to another asset: a resource path in JSON (loaded when
// asked for, through the cache), or for settings assets an object written inline.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string path) : path_(std::move(path)) {}
  explicit AssetRef(std::shared_ptr<T> asset) : inline_(std::move(asset)) {}

  // The asset, or none.
  std::shared_ptr<T> get() const { return inline_ ? inline_ : path_.empty() ? nullptr : BuiltinResources::Load<T>(path_); }
  explicit operator bool() const { return get() != nullptr; }
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty() && !inline_; }
  const std::shared_ptr<T>& inlineAsset() const { return inline_; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.path_ == b.path_ && a.inline_ == b.inline_; }

 private:
  std::string path_;
  std::shared_ptr<T> inline_;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static std::string TypeName() { return "AssetRef<" + SimpleTypeName<T>() + ">"; }
  static void Write(const AssetRef<T>& ref, Json& out, FieldWriter& writer) {
    if (ref.inlineAsset()) {
      out = detail::WriteInlineAsset(*ref.inlineAsset(), writer);
    } else if (!ref.path().empty()) {
      out = ref.path();
    } else {
      out = nullptr;
    }
  }
  static bool Read(const Json& in, AssetRef<T>& ref, FieldReader& reader) {
    if (in.is_null()) {
      ref = {};
      return true;
    }
    if (in.is_string()) {
      const std::string& path = in.get_ref<const std::string&>();
      if (!BuiltinResources::Exists(path)) {
        reader.Skip("\"" + path + "\" names no resource");
        return false;
      }
      ref = AssetRef<T>(path);
      return true;
    }
    if (in.is_object() && !std::is_same_v<T, TextAsset> && !std::is_base_of_v<ObjectFile, T>) {
      std::shared_ptr<T> asset = std::dynamic_pointer_cast<T>(detail::ReadInlineAsset(in, detail::RequestFor<T>(), reader));
      if (!asset) return false;
      ref = AssetRef<T>(std::move(asset));
      return true;
    }
    reader.Fail("expected a resource path, got " + std::string(JsonTypeName(in)));
    return false;
  }
};

}  // namespace engine
