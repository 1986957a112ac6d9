/*
 * Walks the player through the sniper controls by showing at most one of three hint objects at a
 * time. OnUpdate polls the pointer each frame and emits signals, and the handlers connected in
 * Initialize answer by switching the hint through ShowHint. OnCreate finds the aiming transform
 * that the enemy ray starts from. Once tutorialCompleted is set, the next update ends by
 * destroying the object.
 */
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
struct LiveTutorial {
  engine::Ref<SniperTutorialBehaviour> instance;
};
}  // namespace

void SniperTutorialBehaviour::DeclareFields(engine::FieldList<SniperTutorialBehaviour>& fields) {
  fields.Add("holdAnimation", &SniperTutorialBehaviour::holdAnimation)
      .Add("lookAroundAnimation", &SniperTutorialBehaviour::lookAroundAnimation)
      .Add("releaseAnimation", &SniperTutorialBehaviour::releaseAnimation)
      .Add("tutorialCompleted", &SniperTutorialBehaviour::tutorialCompleted);
}

SniperTutorialBehaviour* SniperTutorialBehaviour::sniperTutorial() {
  engine::Engine* current = engine::Engine::Current();
  return current ? engine::EngineLocal<LiveTutorial>::Get(*current).instance.get() : nullptr;
}

// A later instance replaces the earlier one in the engine's slot. If any link from player to
// FPSmain is absent, fpsModeObj stays empty and aiming never brings up the release hint.
void SniperTutorialBehaviour::OnCreate() {
  engine::EngineLocal<LiveTutorial>::Get().instance = this;
  engine::SceneObject rig = engine::SceneObject::FindByTag(kPlayerTag);
  playerController = rig ? rig.FindComponent<Controller::PlayerController>() : nullptr;
  Controller::PlayerController* player = playerController.get();
  fpsController = player && player->fpsModObject ? player->fpsModObject.FindComponent<FPSController>() : nullptr;
  if (FPSController* motor = fpsController.get(); motor && motor->FPSmain) fpsModeObj = motor->FPSmain.transform();
}

void SniperTutorialBehaviour::Initialize() {
  // Disconnects on the first start signal, so a repeated one can't bring the hold hint back.
  opening_ = onStartAction_.Connect([this] {
    opening_.Disconnect();
    ShowHint(holdAnimation);
  });
  hold_ = onClickAction_.Connect([this] { ShowHint(lookAroundAnimation); });
  aim_ = onAimAction_.Connect([this] { ShowHint(releaseAnimation); });
  // Letting go too early returns to the look-around hint.
  release_ = onReleaseAction_.Connect([this] {
    if (!tutorialCompleted) onClickAction_.Emit();
  });
  // An empty object equals no live hint, so all are hidden.
  ShowHint({});
}

void SniperTutorialBehaviour::Dispose() { engine::SceneObject::Destroy(sceneObject()); }

void SniperTutorialBehaviour::ShowHint(const engine::SceneObject& shown) {
  for (engine::SceneObject hint : {holdAnimation, lookAroundAnimation, releaseAnimation}) {
    if (hint) hint.SetActive(hint == shown);
  }
}

void SniperTutorialBehaviour::ClickAndAim() {
  // Emitted before the ray, so on an enemy the release hint replaces look-around within the same
  // call.
  onClickAction_.Emit();
  if (!fpsModeObj) return;
  std::vector<engine::physics::RayHit> hits =
      engine::physics::PhysicsWorld::Get().CastRayAll(fpsModeObj.position(), fpsModeObj.forward(), engine::physics::kUnbounded, kAimMask);
  engine::physics::SortByDistance(hits);
  // Every hit is checked, so an enemy behind another collider in kAimMask still counts.
  for (const engine::physics::RayHit& hit : hits) {
    if (hit.sceneObject && hit.sceneObject.CompareTag(kEnemyTag)) onAimAction_.Emit();
  }
}

void SniperTutorialBehaviour::OnUpdate() {
  const engine::Pointer pointer = engine::Input::primaryPointer();
  if (engine::Input::touchCount() >= 2) ClickAndAim();
  if (pointer.held) ClickAndAim();
  if (pointer.released) onReleaseAction_.Emit();
  if (tutorialCompleted) Dispose();
}
