#include "game/gameplay/camera/AsActionCamera.h"

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Time.h"

namespace {
struct Kit {
  engine::Ref<AsActionCamera> actionCam;
};
}  // namespace

AsActionCamera* AsSniperKit::ActionCam() {
  engine::Engine* current = engine::Engine::Current();
  return current ? engine::EngineLocal<Kit>::Get(*current).actionCam.get() : nullptr;
}

void AsSniperKit::ActionCam(AsActionCamera* camera) { engine::EngineLocal<Kit>::Get().actionCam = camera; }

void AsActionCamera::OnCreate() { AsSniperKit::ActionCam(this); }

void AsActionCamera::ClearTarget() {
  ObjectLookAt = {};
  disableTouch = false;
}

void AsActionCamera::ClearTime() {
  engine::Time::setTimeScale(1);
  timeScaleTarget = 1;
}
