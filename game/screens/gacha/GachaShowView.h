#pragma once
// Views::GachaShowView: the widgets of the prize show, set in the scene.

#include <vector>

#include "game/screens/gacha/GachaBoxBehaviour.h"
#include "game/ui/AnimatedView.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class GachaShowView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<GachaShowView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("topTextView", &GachaShowView::topTextView)
        .Add("coinTutorialText", &GachaShowView::coinTutorialText)
        .Add("continueButton", &GachaShowView::continueButton)
        .Add("thumbnail", &GachaShowView::thumbnail)
        .Add("thumbnailStart", &GachaShowView::thumbnailStart)
        .Add("thumbnailEnd", &GachaShowView::thumbnailEnd)
        .Add("shineEffect", &GachaShowView::shineEffect)
        .Add("gachaBox", &GachaShowView::gachaBox)
        .Add("gachaBoxImage", &GachaShowView::gachaBoxImage)
        .Add("gachaBoxClosed", &GachaShowView::gachaBoxClosed)
        .Add("gachaBoxOpened", &GachaShowView::gachaBoxOpened)
        .Add("contentRootCanvas", &GachaShowView::contentRootCanvas)
        .Add("gachaShowBoxMaterial", &GachaShowView::gachaShowBoxMaterial)
        .Add("gachaShowBoxTexture", &GachaShowView::gachaShowBoxTexture);
  }

  // The percentage, then the prize's name.
  engine::Ref<engine::ui::Text> topTextView;
  // The note that a duplicate was paid in coins.
  engine::Ref<engine::ui::Text> coinTutorialText;
  engine::Ref<engine::ui::Button> continueButton;
  // The prize's picture, flown from thumbnailStart to thumbnailEnd.
  engine::Ref<engine::ui::Image> thumbnail;
  engine::Transform thumbnailStart;
  engine::Transform thumbnailEnd;
  engine::SceneObject shineEffect;
  engine::Ref<GachaBoxBehaviour> gachaBox;
  // The moving case and its places while closed and once open.
  engine::Transform gachaBoxImage;
  engine::Transform gachaBoxClosed;
  engine::Transform gachaBoxOpened;
  engine::Ref<engine::ui::Canvas> contentRootCanvas;
  // The case's material and one texture per case kind.
  engine::AssetRef<engine::render::Material> gachaShowBoxMaterial;
  std::vector<engine::AssetRef<engine::render::Texture>> gachaShowBoxTexture;
};

}  // namespace Views
