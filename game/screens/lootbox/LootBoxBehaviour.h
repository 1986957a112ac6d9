#pragma once
// LootBoxBehaviour: the loot box's picture on its screen. Open plays the box's opening; the
// opening clip's event "OnLootBoxAnimationOpen" reports the box open, and the stored callback runs.

#include <functional>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class LootBoxBehaviour : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<LootBoxBehaviour>& fields) {
    fields.Add("lootBoxAnimator", &LootBoxBehaviour::lootBoxAnimator);
  }
  // The animator trigger that opens the box.
  static int OpenTrigger() { return engine::anim::Animator::StringToHash("open"); }

  // Stores `opened` and starts the opening.
  void Open(std::function<void()> opened);
  // The opening clip's event: runs the stored callback when set.
  void OnLootBoxAnimationOpen();

  engine::Ref<engine::anim::Animator> lootBoxAnimator;
  std::function<void()> onOpened;

 protected:
  void OnCreate() override;
};
