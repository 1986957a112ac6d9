/*
 * Resolves material properties in layers: the material's own value, then its shader's default,
 * then a fixed fallback. Writes go to the material's own maps and call Changed(), so a shader
 * shared by several materials keeps its defaults. Texture slots are the special case: they hold
 * three values together, so the first write to one copies the whole inherited slot before changing
 * a part.
 */
#include "platform/render/Material.h"

#include <type_traits>
#include <utility>

#include "platform/base/Log.h"

namespace engine::render {
namespace {

// Null means absent, which keeps a stored 0 distinct from no value. The pointer leads into the map
// and lasts only as long as the entry.
template <class V>
const V* Lookup(const std::map<std::string, V>& values, const std::string& name) {
  auto it = values.find(name);
  return it == values.end() ? nullptr : &it->second;
}

// A property's value: the material's own, else its shader's default, else `fallback`.
template <class V>
V Read(const std::map<std::string, V>& own, const Shader* shader,
       std::map<std::string, V> MaterialProperties::*kind, const std::string& name, V fallback) {
  // Presence decides, not the value: an own float of 0 hides a shader default of 1.
  if (const V* value = Lookup(own, name)) return *value;
  if (shader) {
    if (const V* value = Lookup(shader->defaults().*kind, name)) return *value;
  }
  return fallback;
}

// A field holding one of the property maps of `store`, set and read as a whole; `changed` runs
// after a set.
template <class T, class V>
void AddPropertyMap(FieldList<T>& fields, std::string name, MaterialProperties T::*store,
                    std::map<std::string, V> MaterialProperties::*kind, std::type_identity_t<void (*)(T&)> changed) {
  // The type_identity_t on `changed` keeps it out of template deduction, so callers can pass a
  // plain nullptr.
  fields.Add(
      std::move(name), [store, kind](const T& owner) { return owner.*store.*kind; },
      [store, kind, changed](T& owner, std::map<std::string, V> values) {
        // Replaces the whole map: names missing from the new one are gone, and reads of them fall
        // back to the shader again.
        owner.*store.*kind = std::move(values);
        if (changed) changed(owner);
      });
}

}  // namespace

void TextureSlot::DeclareFields(FieldList<TextureSlot>& fields) {
  fields.Add("texture", &TextureSlot::texture).Add("offset", &TextureSlot::offset).Add("scale", &TextureSlot::scale);
}

std::shared_ptr<const Shader> Shader::ByName(std::string_view name) {
  if (name.empty()) return nullptr;
  return BuiltinResources::Load<Shader>(std::string(kFolder) + std::string(name));
}

std::string Shader::shaderName() const {
  const std::string& at = path();
  // Takes off the folder that ByName puts in front; a path outside that folder is returned whole.
  return at.starts_with(kFolder) ? at.substr(kFolder.size()) : at;
}

void Shader::DeclareFields(FieldList<Shader>& fields) {
  fields.Add("renderQueue", &Shader::renderQueue_, Range{0, 5000});
  AddPropertyMap(fields, "colors", &Shader::defaults_, &MaterialProperties::colors, nullptr);
  AddPropertyMap(fields, "floats", &Shader::defaults_, &MaterialProperties::floats, nullptr);
  AddPropertyMap(fields, "vectors", &Shader::defaults_, &MaterialProperties::vectors, nullptr);
  AddPropertyMap(fields, "textures", &Shader::defaults_, &MaterialProperties::textures, nullptr);
}

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
  // Stored by name as well, since the "shader" field is written from shaderName_.
  if (shader_) shaderName_ = shader_->shaderName();
}

// The base is built anew, not copied. The name therefore comes from other.name(), which includes
// the other's fallback to Asset::name(); copying name_ alone would lose it. The property maps are
// copied, so later writes to one material leave the other's maps alone, while the shader is
// shared.
Material::Material(const Material& other)
    : SettingsAsset(),
      name_(other.name()),
      shaderName_(other.shaderName_),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      properties_(other.properties_) {}

std::string Material::name() const { return name_.empty() ? Asset::name() : name_; }

void Material::setName(std::string name) {
  name_ = std::move(name);
  Changed();
}

void Material::setShaderName(std::string name) {
  // Lookup and warning both need `name` before it is moved away below. An unknown name is still
  // kept in shaderName_, with no shader, so reads skip to the fallbacks; an empty name clears the
  // shader without a warning.
  shader_ = Shader::ByName(name);
  if (!shader_ && !name.empty()) Log::Warning("Render", "No shader is named \"" + name + "\"");
  shaderName_ = std::move(name);
  Changed();
}

int Material::renderQueue() const {
  // Queue 0 is a real setting; only a negative value defers to the shader, and without a shader to
  // the default queue.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue() : Shader::kDefaultRenderQueue;
}

void Material::setRenderQueue(int queue) {
  renderQueue_ = queue < 0 ? -1 : queue;
  Changed();
}

void Material::SetColor(const std::string& name, Color value) {
  properties_.colors[name] = value;
  Changed();
}

Color Material::GetColor(const std::string& name) const {
  return Read(properties_.colors, shader_.get(), &MaterialProperties::colors, name, Color::clear());
}

void Material::SetFloat(const std::string& name, float value) {
  properties_.floats[name] = value;
  Changed();
}

float Material::GetFloat(const std::string& name) const {
  return Read(properties_.floats, shader_.get(), &MaterialProperties::floats, name, 0.0f);
}

void Material::SetVector(const std::string& name, Vector4 value) {
  properties_.vectors[name] = value;
  Changed();
}

Vector4 Material::GetVector(const std::string& name) const {
  return Read(properties_.vectors, shader_.get(), &MaterialProperties::vectors, name, Vector4{});
}

TextureSlot Material::Slot(const std::string& name) const {
  return Read(properties_.textures, shader_.get(), &MaterialProperties::textures, name, TextureSlot{});
}

TextureSlot& Material::OwnSlot(const std::string& name) {
  auto it = properties_.textures.find(name);
  // Starts from the inherited slot so that its other parts survive: with a shader default scale of
  // (2, 2), setting only the offset gives an own slot that still has scale (2, 2). From then on
  // the shader's default for this slot no longer shows through.
  if (it == properties_.textures.end()) it = properties_.textures.emplace(name, Slot(name)).first;
  Changed();
  // Adding other slots leaves this reference valid, as map entries do not move; replacing the
  // whole map ends it.
  return it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  AssetRef<Texture> reference;
  // A texture with a path is referred to by that path, one without by the object itself. A null
  // texture stores an empty reference, which hides the shader's default instead of uncovering it.
  if (texture) reference = texture->path().empty() ? AssetRef<Texture>(std::move(texture)) : AssetRef<Texture>(texture->path());
  OwnSlot(name).texture = std::move(reference);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const { return Slot(name).texture.get(); }

void Material::SetTextureOffset(const std::string& name, Vector2 offset) { OwnSlot(name).offset = offset; }

Vector2 Material::GetTextureOffset(const std::string& name) const { return Slot(name).offset; }

void Material::SetTextureScale(const std::string& name, Vector2 scale) { OwnSlot(name).scale = scale; }

Vector2 Material::GetTextureScale(const std::string& name) const { return Slot(name).scale; }

bool Material::HasProperty(const std::string& name) const {
  // A name counts whichever map holds it, so true does not promise that GetFloat finds a value:
  // the name may belong to a colour.
  auto declares = [&name](const MaterialProperties& properties) {
    return properties.colors.contains(name) || properties.floats.contains(name) ||
           properties.vectors.contains(name) || properties.textures.contains(name);
  };
  return declares(properties_) || (shader_ && declares(shader_->defaults()));
}

void Material::DeclareFields(FieldList<Material>& fields) {
  // These getters read the raw members. Going through renderQueue() or name() would write an
  // inherited value out as the material's own, and it would stop following its source once loaded.
  fields.Add("name", [](const Material& material) { return material.name_; }, &Material::setName)
      .Add("shader", [](const Material& material) { return material.shaderName_; }, &Material::setShaderName)
      .Add("renderQueue", [](const Material& material) { return material.renderQueue_; }, &Material::setRenderQueue);
  // The plus makes the lambda a plain function pointer, the type AddPropertyMap stores; it runs
  // after the new map is in place.
  auto changed = +[](Material& material) { material.Changed(); };
  AddPropertyMap(fields, "colors", &Material::properties_, &MaterialProperties::colors, changed);
  AddPropertyMap(fields, "floats", &Material::properties_, &MaterialProperties::floats, changed);
  AddPropertyMap(fields, "vectors", &Material::properties_, &MaterialProperties::vectors, changed);
  AddPropertyMap(fields, "textures", &Material::properties_, &MaterialProperties::textures, changed);
}

}  // namespace engine::render
