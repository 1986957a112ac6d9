#pragma once
// GachaBoxBehaviour: the case of the prize show. Open fires the animator's "gachaopen" trigger;
// the opening clip's event "OnGachaBoxAnimationOpen" reports the case open, and the stored
// callback runs. The animator plays on unscaled time in the shipped screen: the game is paused
// under the case screens.

#include <functional>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class GachaBoxBehaviour : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<GachaBoxBehaviour>& fields) {
    fields.Add("animator", &GachaBoxBehaviour::animator);
  }
  // The trigger that opens the case, hashed once.
  static int OpenTrigger();

  // Stores `opened` and starts the opening.
  void Open(std::function<void()> opened);
  // The opening clip's event: runs the stored callback when set.
  void OnGachaBoxAnimationOpen();

  engine::Ref<engine::anim::Animator> animator;
  std::function<void()> onOpened;

 protected:
  void OnCreate() override;
};
