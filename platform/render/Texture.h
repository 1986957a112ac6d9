#pragma once
// Pictures as assets: a texture has a size in pixels; a sprite is a part of a texture with a size
// of its own. Headless runs keep them as state; the window front end loads the pixels.
//
//   content/Resources/Textures/Scope.json:   { "width": 1024, "height": 1024 }
//   content/Resources/Sprites/Coin.json:     { "texture": "Textures/Atlas", "size": [64, 64] }
//
// Textures made at run time hold their pixels: decoded from image bytes (a downloaded PNG, say), or
// drawn into by the engine (a render texture, which a video player targets):
//
//   auto picture = std::make_shared<engine::render::Texture>(2, 2);
//   if (!picture->DecodeImage(bytes)) ...;    // the texture is as it was; the result says why
//   rawImage->setTexture(picture);
//   picture->Destroy();                       // the raw image's texture() reads empty from now on
//
// A destroyed texture is 0 x 0 with no pixels, and every holder of it reads it as gone. Built-in
// textures are shared by every user of the resource: only what made a texture destroys it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/BuiltinResources.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace engine::render {

// What decoding image bytes gave: decoded, or why not.
struct ImageDecodeResult {
  bool decoded = false;
  std::string error;  // the decoder's reason when not decoded
  explicit operator bool() const { return decoded; }
};

class Texture : public SettingsAsset {
 public:
  Texture() = default;
  // A texture of that size made at run time, its pixels transparent black.
  Texture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {float(width_), float(height_)}; }
  // RGBA, 4 bytes a pixel, rows from the top; empty for a built-in texture (the front end loads
  // its file) and a destroyed one.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Decodes PNG, JPEG, BMP, GIF or TGA bytes into this texture, which takes the image's size and
  // its pixels as RGBA. Bytes that are empty or no image the decoder reads leave the texture as it
  // was, and the result says why.
  ImageDecodeResult DecodeImage(std::span<const std::uint8_t> bytes);

  // Frees the pixels; the texture reads as destroyed (and 0 x 0) to everyone who holds it.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  static void DeclareFields(FieldList<Texture>& fields);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  bool destroyed_ = false;
};

// A texture the engine draws into (a video player's frames, say): its size and the bits of its
// depth buffer (0: none). Headless runs keep it as state.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits) : Texture(width, height), depthBits_(depthBits) {}
  int depthBits() const { return depthBits_; }

 private:
  int depthBits_ = 0;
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
