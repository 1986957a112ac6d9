#pragma once
// SniperTutorialBehaviour: the first level's scope tutorial. The live one is sniperTutorial();
// others end it by setting tutorialCompleted (the enemy manager when a wave ends).
//
//   if (auto* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->tutorialCompleted = true;
//
// The player rig raises OnStartAction every frame while it has gun control:
//
//   engine::ScopedConnection opening = tutorial->OnStartAction().Connect([this] { ShowHoldHint(); });
//
// Main thread only.

#include "platform/base/Signal.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class SniperTutorialBehaviour : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<SniperTutorialBehaviour>& fields) {
    fields.Add("tutorialCompleted", &SniperTutorialBehaviour::tutorialCompleted);
  }

  // The tutorial created last in this engine; none once it is destroyed.
  static SniperTutorialBehaviour* sniperTutorial();

  // Set by others; ends the tutorial.
  bool tutorialCompleted = false;

  // The step event of a frame in which the player may raise the scope.
  engine::Sink<void()> OnStartAction() { return onStartAction_; }
  // Raises OnStartAction (the player rig, each such frame).
  void RaiseStartAction() { onStartAction_.Emit(); }

 protected:
  void OnCreate() override;

 private:
  engine::Signal<void()> onStartAction_;
};
