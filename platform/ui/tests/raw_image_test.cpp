#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {
namespace {

class RawImageTest : public testing::UiTest {};

// A raw image shows a built-in texture by its path or a texture made at run time, and reads the
// latter as gone once it is destroyed, though it still holds it.
TEST_F(RawImageTest, ATextureMadeAtRunTimeReadsAsGoneOnceDestroyed) {
  auto* image = SceneObject::Create("Image").AddComponent<RawImage>();
  auto texture = std::make_shared<render::Texture>(4, 4);
  image->setTextureObject(texture);
  EXPECT_EQ(image->textureObject(), texture);
  EXPECT_EQ(image->texture(), "") << "made at run time: no resource path";

  texture->Destroy();
  EXPECT_EQ(image->textureObject(), nullptr);
  EXPECT_EQ(texture.use_count(), 2) << "still held";

  image->setTextureObject(std::make_shared<render::Texture>(4, 4));
  image->setTexture("Textures/Scope");
  EXPECT_EQ(image->textureObject(), nullptr) << "a built-in texture by its path replaces the object";
  EXPECT_EQ(image->texture(), "Textures/Scope");
}

}  // namespace
}  // namespace engine::ui
