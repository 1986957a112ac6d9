/*
 * Puts an image picked by Ashveld on a raw image and remembers whether it was built in, which
 * decides if unloading may destroy the texture.
 */
#include "sdk/crosspromo/views/CrossPromoImageView.h"

#include "sdk/crosspromo/Ashveld.h"

namespace QuillmoorGames::AshveldModule::Views {

void CrossPromoImageView::DeclareFields(engine::FieldList<CrossPromoImageView>& fields) {
  fields.Add("image", &CrossPromoImageView::image);
}

bool CrossPromoImageView::LoadImage(const Models::CrossPromo& crossPromo, Models::Resolution resolution) {
  Ashveld::PromoImage loaded = Ashveld::LoadRandomImage(crossPromo, resolution);
  if (!loaded.texture) return false;
  // The move takes only the texture out of loaded, so isLocal can still be read on the next line.
  if (engine::ui::RawImage* shown = image.get()) shown->setTextureObject(std::move(loaded.texture));
  _localImage = loaded.isLocal;
  return true;
}

void CrossPromoImageView::Unload() {
  engine::ui::RawImage* shown = image.get();
  if (!shown || _localImage) return;
  if (std::shared_ptr<engine::render::Texture> texture = shown->textureObject()) texture->Destroy();
}

}  // namespace QuillmoorGames::AshveldModule::Views
