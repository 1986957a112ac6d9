/*
 * Fills textures from image bytes, empties them, and works out the size of sprites. Decoding
 * replaces a texture's size and pixels only once the decoder has succeeded, so a failure leaves it
 * untouched. Destruction sets a flag that makes later decoding fail. A sprite looks up its texture
 * on each size query.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <limits>

namespace engine::render {

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4) {}

ImageDecodeResult Texture::DecodeImage(std::span<const std::uint8_t> bytes) {
  if (destroyed_) return {false, "the texture is destroyed"};
  if (bytes.empty()) return {false, "no bytes"};
  // The decoder takes the length as an int, so a longer span would be cut by the cast below.
  if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) return {false, "too many bytes"};
  int width = 0, height = 0, channels = 0;
  // The last argument asks for 4 channels whatever the image holds, so the buffer is width *
  // height * 4 bytes.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) return {false, stbi_failure_reason() ? stbi_failure_reason() : "not an image"};
  pixels_.assign(decoded, decoded + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(decoded);
  width_ = width;
  height_ = height;
  return {true, {}};
}

void Texture::Destroy() {
  destroyed_ = true;
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

void Texture::DeclareFields(FieldList<Texture>& fields) {
  fields.Add("width", &Texture::width_, Range{0, 1 << 16}).Add("height", &Texture::height_, Range{0, 1 << 16});
}

Vector2 Sprite::size() const {
  // One positive side is enough: {64, 0} is returned as it is.
  if (size_.x > 0 || size_.y > 0) return size_;
  std::shared_ptr<Texture> texture = texture_.get();
  return texture ? texture->size() : Vector2{};
}

void Sprite::DeclareFields(FieldList<Sprite>& fields) {
  fields.Add("texture", &Sprite::texture_).Add("size", &Sprite::size_);
}

}  // namespace engine::render
