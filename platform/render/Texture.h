#pragma once
// Pictures as assets: a texture has a size in pixels; a sprite is a part of a texture with a size
// of its own. Headless runs keep them as state; the window front end loads the pixels.
//
//   content/Resources/Textures/Scope.json:   { "width": 1024, "height": 1024 }
//   content/Resources/Sprites/Coin.json:     { "texture": "Textures/Atlas", "size": [64, 64] }

#include "platform/engine/BuiltinResources.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace engine::render {

class Texture : public SettingsAsset {
 public:
  Texture() = default;
  Texture(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {float(width_), float(height_)}; }

  static void DeclareFields(FieldList<Texture>& fields);

 private:
  int width_ = 0;
  int height_ = 0;
};

class Sprite : public SettingsAsset {
 public:
  const AssetRef<Texture>& texture() const { return texture_; }
  void setTexture(AssetRef<Texture> texture) { texture_ = std::move(texture); }
  // Its own size when one was given, else its texture's (zero without a texture).
  Vector2 size() const;
  void setSize(Vector2 pixels) { size_ = pixels; }

  static void DeclareFields(FieldList<Sprite>& fields);

 private:
  AssetRef<Texture> texture_;
  Vector2 size_;
};

}  // namespace engine::render
