#pragma once
// Shaders and materials as assets.
//
// A shader is known by its name ("Outline/Fill") and lives in the built-in resources under
// "Shaders/" + its name. It lists the properties it reads, with their defaults, and the render
// queue its materials draw in. A material names its shader and holds property values by name:
// colours, floats (integers are kept as floats, as shaders read them), four-part vectors, and
// textures with an offset and a scale each; and an optional render queue of its own.
//
//   content/Resources/Materials/OutlineFill.json:
//     { "shader": "Outline/Fill", "colors": { "_OutlineColor": [1, 1, 1, 1] }, "floats": { "_ZTest": 8 } }
//
//   auto shared = engine::BuiltinResources::Load<engine::render::Material>("Materials/OutlineFill");
//   auto copy = std::make_shared<engine::render::Material>(*shared);   // a private copy
//   copy->SetFloat("_OutlineWidth", 4);                                 // the shared one is unchanged
//   auto fade = std::make_shared<engine::render::Material>(engine::render::Shader::ByName("Hidden/FadeCameraShader"));
//
// A property the material does not set reads as the shader's default, else as zero (a scale of
// one for textures). Loaded materials are shared by everything that loads them; renderers make
// their own copies on the first write through them (Renderer.h). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/BuiltinResources.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/render/Texture.h"

namespace engine::render {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(Vector4 a, Vector4 b) = default;
};

// A texture property's value: the texture and where on the surface it lies.
struct TextureSlot {
  AssetRef<Texture> texture;
  Vector2 offset;
  Vector2 scale{1, 1};
  friend bool operator==(const TextureSlot&, const TextureSlot&) = default;
  static void DeclareFields(FieldList<TextureSlot>& fields);
};

// The properties a shader reads, or a material sets, by name.
struct MaterialProperties {
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  std::map<std::string, Vector4> vectors;
  std::map<std::string, TextureSlot> textures;
  friend bool operator==(const MaterialProperties&, const MaterialProperties&) = default;
};

class Shader : public SettingsAsset {
 public:
  static constexpr int kDefaultRenderQueue = 2000;
  static constexpr std::string_view kFolder = "Shaders/";

  // The shader of that name from the built-in resources, or none.
  static std::shared_ptr<const Shader> ByName(std::string_view name);

  // The name it is found by: "Shaders/Outline/Fill" is "Outline/Fill".
  std::string shaderName() const;
  int renderQueue() const { return renderQueue_; }
  // The properties it reads, with their defaults.
  const MaterialProperties& defaults() const { return defaults_; }

  static void DeclareFields(FieldList<Shader>& fields);

 private:
  int renderQueue_ = kDefaultRenderQueue;
  MaterialProperties defaults_;
};

class Material : public SettingsAsset {
 public:
  static constexpr const char* kMainColor = "_Color";
  static constexpr const char* kMainTexture = "_MainTex";

  Material() = default;
  // A material of that shader (its name is kept even when the shader is none).
  explicit Material(std::shared_ptr<const Shader> shader);
  // A copy of every value, under the same name; it belongs to no resource path.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  // Its own name, else its resource's ("OutlineFill").
  std::string name() const;
  void setName(std::string name);

  const std::string& shaderName() const { return shaderName_; }
  // Finds the shader by name; an unknown name leaves the material without shader, name kept.
  void setShaderName(std::string name);
  const std::shared_ptr<const Shader>& shader() const { return shader_; }

  // Its own render queue when set, else its shader's, else 2000. A negative value unsets it.
  int renderQueue() const;
  void setRenderQueue(int queue);

  Color color() const { return GetColor(kMainColor); }
  void setColor(Color color) { SetColor(kMainColor, color); }

  void SetColor(const std::string& name, Color value);
  Color GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int value) { SetFloat(name, float(value)); }
  int GetInt(const std::string& name) const { return int(GetFloat(name)); }
  void SetVector(const std::string& name, Vector4 value);
  Vector4 GetVector(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetTextureOffset(const std::string& name, Vector2 offset);
  Vector2 GetTextureOffset(const std::string& name) const;
  void SetTextureScale(const std::string& name, Vector2 scale);
  Vector2 GetTextureScale(const std::string& name) const;
  // Set on the material or read by its shader.
  bool HasProperty(const std::string& name) const;

  // The values it sets itself.
  const MaterialProperties& properties() const { return properties_; }
  // Goes up with every change, so a front end uploads only what changed.
  std::uint64_t version() const { return version_; }

  static void DeclareFields(FieldList<Material>& fields);

 private:
  TextureSlot Slot(const std::string& name) const;
  TextureSlot& OwnSlot(const std::string& name);
  void Changed() { ++version_; }

  std::string name_;
  std::string shaderName_;
  std::shared_ptr<const Shader> shader_;
  int renderQueue_ = -1;
  MaterialProperties properties_;
  std::uint64_t version_ = 0;
};

}  // namespace engine::render

template <>
struct engine::FieldCodec<engine::render::Vector4> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string TypeName() { return "Vector4"; }
  static void Write(const engine::render::Vector4& v, Json& out, FieldWriter&) { out = Json::array({v.x, v.y, v.z, v.w}); }
  static bool Read(const Json& in, engine::render::Vector4& v, FieldReader& reader) {
    float values[4];
    if (!detail::ReadNumbers(in, values, 4, 0, "[x, y, z, w]", reader)) return false;
    v = {values[0], values[1], values[2], values[3]};
    return true;
  }
};
