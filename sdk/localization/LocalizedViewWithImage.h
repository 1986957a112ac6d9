#pragma once
// LocalizedViewWithImage: a LocalizedView that also swaps images by key. The localized text of an
// image key is the built-in resources path of a sprite; when a sprite is there, it becomes the
// image's sprite, otherwise the image keeps the one it has. A key used for a text and an image
// gets the " already exists." warning and serves the text only.

#include <map>
#include <string>

#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "sdk/localization/LocalizedView.h"

namespace QuillmoorGames::Localization {

class LocalizedViewWithImage : public LocalizedView {
 public:
  // Key -> the image whose sprite it names.
  std::map<std::string, engine::Ref<engine::ui::Image>> localizedImages;

  static void DeclareFields(engine::FieldList<LocalizedViewWithImage>& fields);

 protected:
  void Initialize() override;
};

}  // namespace QuillmoorGames::Localization
