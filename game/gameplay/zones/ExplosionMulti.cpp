/*
 * Picks the action camera's preset from the number of members left, so the hit member must leave
 * expList before the call.
 */
#include "game/gameplay/zones/ExplosionMulti.h"

#include "game/gameplay/camera/AsActionCamera.h"
#include "platform/engine/RandomNumbers.h"

namespace Miscellaneous {

void ExplosionMulti::OnFollowCameraControl() {
  AsActionCamera* camera = AsSniperKit::ActionCam();
  if (!camera) return;
  camera->PresetIndex = expList.size() == 1 ? engine::RandomNumbers::Get().IntBetween(2, 4) : 1;
}

}  // namespace Miscellaneous
