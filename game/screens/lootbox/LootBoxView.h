/*
 * Holds handles to the scene's widgets and hands them out through plain getters, with no behaviour
 * of its own: LootBoxViewModel shows, moves and wires what it gets from here. DeclareFields pairs
 * member pointers with text names for the engine, and the getters read those same fields. Widget
 * getters give a raw pointer that is null while its reference is empty, whereas objects and
 * transforms come back by value as handles that are tested like a bool. Callers therefore check a
 * widget before using it.
 */
#pragma once
// Views::LootBoxView: the widgets of the loot-box screen, set in the scene.

#include "game/screens/lootbox/LootBoxBehaviour.h"
#include "game/ui/AnimatedView.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/localization/StringTables.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class LootBoxView : public Rendal::Views::AnimatedView {
 public:
  // The names equal the member names, and the base's fields are declared first. A new widget needs
  // both a member and an entry here, otherwise the engine is not told of it.
  static void DeclareFields(engine::FieldList<LootBoxView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("topTextView", &LootBoxView::topTextView)
        .Add("rewTicket", &LootBoxView::rewTicket)
        .Add("adButtonsContainer", &LootBoxView::adButtonsContainer)
        .Add("claimWithAdButton", &LootBoxView::claimWithAdButton)
        .Add("simpleClaimButton", &LootBoxView::simpleClaimButton)
        .Add("simpleClaimButtonText", &LootBoxView::simpleClaimButtonText)
        .Add("defaultButtonsContainer", &LootBoxView::defaultButtonsContainer)
        .Add("continueButton", &LootBoxView::continueButton)
        .Add("shopButton", &LootBoxView::shopButton)
        .Add("thumbnail", &LootBoxView::thumbnail)
        .Add("thumbnailStart", &LootBoxView::thumbnailStart)
        .Add("thumbnailEnd", &LootBoxView::thumbnailEnd)
        .Add("shineEffect", &LootBoxView::shineEffect)
        .Add("lootBox", &LootBoxView::lootBox)
        .Add("lootBoxImage", &LootBoxView::lootBoxImage)
        .Add("lootBoxClosed", &LootBoxView::lootBoxClosed)
        .Add("lootBoxOpened", &LootBoxView::lootBoxOpened)
        .Add("m_StringTable", &LootBoxView::m_StringTable)
        .Add("uiFillMask", &LootBoxView::uiFillMask)
        .Add("gachaButton", &LootBoxView::gachaButton);
  }

  // Borrowed pointer: the Ref member stays with the view, so a caller should ask again after a
  // wait instead of keeping the result.
  engine::ui::Image* RewTicket() const { return rewTicket.get(); }
  engine::ui::Button* GachaButton() const { return gachaButton.get(); }
  engine::SceneObject ShineEffect() const { return shineEffect; }
  // The picture of the box's content, flown in from ThumbnailStart to ThumbnailEnd.
  engine::ui::Image* Thumbnail() const { return thumbnail.get(); }
  // This transform is the one that moves. LootBoxClosed and LootBoxOpened are read for their local
  // positions, so the three need a common parent for the places to match.
  engine::Transform LootBoxImage() const { return lootBoxImage; }
  // Start and end of the picture's flight, also compared in local space. With no start the picture
  // flies from where it stands, and with no end it stays in place.
  engine::Transform ThumbnailStart() const { return thumbnailStart; }
  engine::Transform ThumbnailEnd() const { return thumbnailEnd; }
  // The box picture's places while closed and once open.
  engine::Transform LootBoxClosed() const { return lootBoxClosed; }
  engine::Transform LootBoxOpened() const { return lootBoxOpened; }
  const engine::AssetRef<engine::localization::StringTableCollection>& MStringTable() const { return m_StringTable; }
  ::LootBoxBehaviour* LootBoxBehaviour() const { return lootBox.get(); }
  // The fill in per cent.
  engine::ui::Text* TopTextView() const { return topTextView.get(); }
  // Draws the fill through its material's "_RenderBelow".
  engine::ui::RawImage* UIFillMask() const { return uiFillMask.get(); }
  // Shown when the bar ends full: claim with a video, or decline.
  engine::SceneObject AdButtonsContainer() const { return adButtonsContainer; }
  // Shown otherwise: continue, shop, gacha.
  engine::SceneObject DefaultButtonsContainer() const { return defaultButtonsContainer; }
  engine::ui::Button* ClaimWithAdButton() const { return claimWithAdButton.get(); }
  // Serves two purposes: the delayed decline button, and the "CONTINUE" button once the box has
  // opened on a reward the player already owns. Both lead to the same click handler.
  engine::ui::Button* SimpleClaimButton() const { return simpleClaimButton.get(); }
  engine::ui::Button* ShopButton() const { return shopButton.get(); }
  engine::ui::Button* ContinueButton() const { return continueButton.get(); }
  engine::ui::Text* SimpleClaimButtonText() const { return simpleClaimButtonText.get(); }

  engine::Ref<engine::ui::Text> topTextView;
  engine::Ref<engine::ui::Image> rewTicket;
  engine::SceneObject adButtonsContainer;
  engine::Ref<engine::ui::Button> claimWithAdButton;
  engine::Ref<engine::ui::Button> simpleClaimButton;
  engine::Ref<engine::ui::Text> simpleClaimButtonText;
  engine::SceneObject defaultButtonsContainer;
  engine::Ref<engine::ui::Button> continueButton;
  engine::Ref<engine::ui::Button> shopButton;
  engine::Ref<engine::ui::Image> thumbnail;
  engine::Transform thumbnailStart;
  engine::Transform thumbnailEnd;
  engine::SceneObject shineEffect;
  // The leading :: is needed because the getter LootBoxBehaviour hides the type of the same name
  // inside this class.
  engine::Ref<::LootBoxBehaviour> lootBox;
  engine::Transform lootBoxImage;
  engine::Transform lootBoxClosed;
  engine::Transform lootBoxOpened;
  engine::AssetRef<engine::localization::StringTableCollection> m_StringTable;
  engine::Ref<engine::ui::RawImage> uiFillMask;
  engine::Ref<engine::ui::Button> gachaButton;
};

}  // namespace Views
