#pragma once
// Managers::StoreScene: the 3D store display behind the shop screen: the stand of an open item,
// the stand of a locked one, the gacha page's box and its case and key counters.
//
//   Managers::StoreScene::Instance()->ConsumableControl(entry->Item()->CanBuy);
//
// Main thread only.

#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"

namespace Managers {

class StoreScene : public Utilities::SingletonBehaviour<StoreScene> {
 public:
  static void DeclareFields(engine::FieldList<StoreScene>& fields);

  // True: the open item's stand shows and the locked one hides; false: the reverse.
  void ConsumableControl(bool consumable);
  // Shows or hides the gacha box; showing it also hides both stands.
  void GachaBoxSetActiveControl(bool gacha);
  // The counters read "x" and the player's rare, uncommon and common cases and keys; then, when the
  // shop screen exists, its features panel closes (the gacha box stays shown).
  void GachaStoreCountChange();

  engine::SceneObject consumableObj;    // the stand of an item that is open
  engine::SceneObject unconsumableObj;  // the stand of a locked item
  engine::SceneObject gachaBox;
  engine::Ref<engine::ui::Text> rareText;
  engine::Ref<engine::ui::Text> unCommonText;
  engine::Ref<engine::ui::Text> commonText;
  engine::Ref<engine::ui::Text> keyText;
};

}  // namespace Managers
