/*
 * Hands the engine a callback, under the library name platform_anim, that adds four component
 * types and one asset type to the table it is given.
 */
#include "platform/anim/RegisterTypes.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/BoneAim.h"
#include "platform/engine/LibraryTypes.h"

namespace engine::anim {

void RegisterTypes() {
  RegisterLibrary("platform_anim", [](LibraryTypes& types) {
    types.Component<Animator>().Component<Animation>().Component<BoneAim>().Component<PoseRig>();
    types.Asset<AnimatorController>();
  });
}

}  // namespace engine::anim
