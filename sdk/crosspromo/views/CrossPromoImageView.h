#pragma once
// CrossPromoImageView: shows a promotion's image on a raw image, a downloaded one or the built-in
// fallback, and frees a downloaded one when asked. Main thread.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "sdk/crosspromo/models/CrossPromo.h"

namespace QuillmoorGames::AshveldModule::Views {

class CrossPromoImageView : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CrossPromoImageView>& fields);

  // Shows a random image of the promotion's list for `resolution` (Ashveld::LoadRandomImage);
  // false, showing what it showed, when there is no image at all.
  bool LoadImage(const Models::CrossPromo& crossPromo, Models::Resolution resolution);
  // Destroys the texture shown when it was downloaded (a built-in one is shared and stays); the
  // raw image keeps holding it, and reads it as gone.
  void Unload();

  engine::Ref<engine::ui::RawImage> image;

 private:
  bool _localImage = false;
};

}  // namespace QuillmoorGames::AshveldModule::Views
