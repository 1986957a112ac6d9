#include "platform/render/Texture.h"

namespace engine::render {

void Texture::DeclareFields(FieldList<Texture>& fields) {
  fields.Add("width", &Texture::width_, Range{0, 1 << 16}).Add("height", &Texture::height_, Range{0, 1 << 16});
}

Vector2 Sprite::size() const {
  if (size_.x > 0 || size_.y > 0) return size_;
  std::shared_ptr<Texture> texture = texture_.get();
  return texture ? texture->size() : Vector2{};
}

void Sprite::DeclareFields(FieldList<Sprite>& fields) {
  fields.Add("texture", &Sprite::texture_).Add("size", &Sprite::size_);
}

}  // namespace engine::render
