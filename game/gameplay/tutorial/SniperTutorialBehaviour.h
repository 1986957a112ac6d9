#pragma once
// SniperTutorialBehaviour: the first level's scope tutorial. The live one is sniperTutorial();
// others end it by setting tutorialCompleted (the enemy manager when a wave ends).
//
//   if (auto* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->tutorialCompleted = true;
//
// Main thread only.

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

 protected:
  void OnCreate() override;
};
