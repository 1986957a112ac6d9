#pragma once
// SniperTutorialBehaviour: the first level's scope tutorial, three hints over the game: hold (touch
// and hold to raise the scope), look around (move the view while holding) and release (let go
// while an enemy is in the crosshair).
//
//   if (auto* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->tutorialCompleted = true;
//   if (auto* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->RaiseStartAction();
//
// Initialize hides the hints and listens to its four step events. The first OnStartAction (the rig
// raises it each frame while it has gun control) shows the hold hint, once. Each frame: with two
// touches down, and again with the primary pointer held, OnClickAction (the look-around hint)
// and, for every object tagged "Human" on the ray from the scope's pivot along its forward axis
// (every layer but 2, 4, 26, 27 and 29, nearest first), OnAimAction (the release hint); a release
// raises OnReleaseAction, which brings the look-around hint back unless the tutorial is completed;
// once tutorialCompleted is set the tutorial destroys its object. sniperTutorial() gives the one
// created last, none once it is destroyed. Main thread only.

#include "game/gameplay/aim/FPSController.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/tutorial/TutorialBaseBehaviour.h"
#include "platform/base/Signal.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/Layers.h"

class SniperTutorialBehaviour : public Behaviours::Tutorial::TutorialBaseBehaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kEnemyTag = "Human";
  // Every layer but 2, 4, 26, 27 and 29.
  static constexpr engine::physics::LayerMask kAimMask =
      engine::physics::kEveryLayer & ~(engine::physics::MaskOf(2) | engine::physics::MaskOf(4) | engine::physics::MaskOf(26) |
                                       engine::physics::MaskOf(27) | engine::physics::MaskOf(29));

  static void DeclareFields(engine::FieldList<SniperTutorialBehaviour>& fields);

  // The tutorial created last in this engine; none once it is destroyed.
  static SniperTutorialBehaviour* sniperTutorial();

  void Initialize() override;
  // Destroys the tutorial's object, and with it the hints.
  void Dispose() override;

  engine::Sink<void()> OnStartAction() { return onStartAction_; }
  engine::Sink<void()> OnClickAction() { return onClickAction_; }
  engine::Sink<void()> OnAimAction() { return onAimAction_; }
  engine::Sink<void()> OnReleaseAction() { return onReleaseAction_; }
  // The rig's frame with gun control.
  void RaiseStartAction() { onStartAction_.Emit(); }

  engine::SceneObject holdAnimation;
  engine::SceneObject lookAroundAnimation;
  engine::SceneObject releaseAnimation;
  engine::Ref<Controller::PlayerController> playerController;
  engine::Ref<FPSController> fpsController;
  engine::Transform fpsModeObj;
  // Set by others; ends the tutorial.
  bool tutorialCompleted = false;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  // Only `shown` of the three hints.
  void ShowHint(const engine::SceneObject& shown);
  // OnClickAction, then OnAimAction for each enemy on the scope's ray.
  void ClickAndAim();

  engine::Signal<void()> onStartAction_;
  engine::Signal<void()> onClickAction_;
  engine::Signal<void()> onAimAction_;
  engine::Signal<void()> onReleaseAction_;
  engine::ScopedConnection opening_, hold_, aim_, release_;
};
