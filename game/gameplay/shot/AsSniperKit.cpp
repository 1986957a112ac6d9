/*
 * Keeps one Kit per engine, so that static calls reach the collaborators of whichever engine is
 * current; setting one replaces the earlier reference.
 */
#include "game/gameplay/shot/AsSniperKit.h"

#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/shot/AsEnvironment.h"
#include "platform/engine/EngineLocal.h"

namespace {
struct Kit {
  engine::Ref<AsActionCamera> actionCam;
  engine::Ref<AsEnvironment> environment;
};

Kit* CurrentKit() {
  // Without a current engine there is no kit: the getters then return null and the setters drop
  // their argument.
  engine::Engine* current = engine::Engine::Current();
  return current ? &engine::EngineLocal<Kit>::Get(*current) : nullptr;
}
}  // namespace

AsActionCamera* AsSniperKit::ActionCam() {
  Kit* kit = CurrentKit();
  return kit ? kit->actionCam.get() : nullptr;
}

void AsSniperKit::ActionCam(AsActionCamera* camera) {
  if (Kit* kit = CurrentKit()) kit->actionCam = camera;
}

AsEnvironment* AsSniperKit::Environment() {
  Kit* kit = CurrentKit();
  return kit ? kit->environment.get() : nullptr;
}

void AsSniperKit::Environment(AsEnvironment* environment) {
  if (Kit* kit = CurrentKit()) kit->environment = environment;
}
