/*
 * Binds images to localized keys on top of the text bindings, treating each key's text as a sprite
 * path.
 */
#include "sdk/localization/LocalizedViewWithImage.h"

#include "platform/engine/BuiltinResources.h"
#include "platform/render/Texture.h"

namespace QuillmoorGames::Localization {

void LocalizedViewWithImage::Initialize() {
  // Must run first: it sets the localizer and lets texts claim their keys before images.
  LocalizedView::Initialize();
  for (const auto& [key, widget] : localizedImages) {
    engine::Ref<engine::ui::Image> image = widget;
    Set(key, [image](bool, const std::string& path) {
      engine::ui::Image* shown = image.get();
      // The load only tests that a sprite exists; setSprite takes the path.
      if (!shown || path.empty() || !engine::BuiltinResources::Load<engine::render::Sprite>(path)) return;
      shown->setSprite(path);
    });
  }
}

void LocalizedViewWithImage::DeclareFields(engine::FieldList<LocalizedViewWithImage>& fields) {
  fields.Base<LocalizedView>().Add("localizedImages", &LocalizedViewWithImage::localizedImages);
}

}  // namespace QuillmoorGames::Localization
