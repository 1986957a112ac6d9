#pragma once
// Things a canvas draws: the Graphic base (colour, tap target), Image (a sprite, with a fill
// amount) and RawImage (a texture). Sprites and textures are asset paths; the window front end
// loads and draws them, headless runs keep them as state. A raw image may also show a texture
// made at run time (decoded from a download, a video's render texture), which it reads as gone once
// that texture is destroyed.
//
//   auto* image = button.AddComponent<ui::Image>();
//   image->setSprite("Sprites/ButtonGreen");
//   image->setColor({0.75f, 0.75f, 0.75f, 1});
//   image->material().SetFloat("_RenderBelow", 0.4f);
//
// A graphic takes taps when receivesPointer is set, it is enabled and active, and the widget groups
// over it let taps through (see PointerRouter.h).

#include <map>
#include <string>

#include <memory>

#include "platform/engine/Component.h"
#include "platform/base/Math.h"
#include "platform/render/Texture.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::ui {

// The drawing material of one graphic: a shader name and its properties. Each graphic has its
// own, so changing it affects that graphic only.
class Material {
 public:
  const std::string& shader() const { return shader_; }
  void setShader(std::string shader) { shader_ = std::move(shader); }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;  // 0 when not set
  void SetInt(const std::string& name, int value) { ints_[name] = value; }
  int GetInt(const std::string& name) const;  // 0 when not set
  bool HasProperty(const std::string& name) const { return floats_.contains(name) || ints_.contains(name); }

 private:
  std::string shader_ = "UI/Default";
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
};

class Graphic : public Component {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Graphic>& fields);

  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  // The colour's alpha alone.
  float alpha() const { return color_.a; }
  void setAlpha(float alpha) { color_.a = alpha; }
  bool receivesPointer() const { return receivesPointer_; }
  void setReceivesPointer(bool value) { receivesPointer_ = value; }
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  // The material it is drawn with: a copy of its own material, unless a kind of graphic draws
  // with another.
  virtual Material drawingMaterial() const { return material_; }

  // The alpha it is drawn with: its colour's alpha times the widget groups' over it.
  float effectiveAlpha() const;
  // Drawn at all: enabled, active in the hierarchy, and not fully transparent.
  bool isVisible() const;

 private:
  Color color_ = Color::white();
  bool receivesPointer_ = true;
  Material material_;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Image>& fields);

  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  // 0..1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = mathf::Clamp01(amount); }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool value) { preserveAspect_ = value; }

 private:
  std::string sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

class RawImage : public Graphic {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<RawImage>& fields);

  // The built-in texture shown, by its resource path (empty for one made at run time).
  const std::string& texture() const { return texture_; }
  void setTexture(std::string texture) {
    texture_ = std::move(texture);
    textureObject_.reset();
  }
  // The texture object shown: one set with setTextureObject, none once it is destroyed (the raw
  // image keeps holding it) or after setTexture(path).
  std::shared_ptr<render::Texture> textureObject() const {
    return textureObject_ && !textureObject_->destroyed() ? textureObject_ : nullptr;
  }
  // Shows `texture`; the path becomes its resource path (empty for one made at run time).
  void setTextureObject(std::shared_ptr<render::Texture> texture) {
    texture_ = texture ? texture->path() : std::string();
    textureObject_ = std::move(texture);
  }
  // The part of the texture shown, in texture coordinates (0..1).
  struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const UvRect&, const UvRect&) = default;
    static void DeclareFields(FieldList<UvRect>& fields);
  };
  UvRect uvRect() const { return uvRect_; }
  void setUvRect(UvRect rect) { uvRect_ = rect; }

 private:
  std::string texture_;
  std::shared_ptr<render::Texture> textureObject_;
  UvRect uvRect_;
};

}  // namespace engine::ui
