#pragma once
// DistanceGUIManager: the game scene's record of kill distances. `showdistance` is up for a second
// after each kill, while the top bar shows the head-shot distance; the screen manager takes it down
// when a level's result popup opens.
//
//   if (DistanceGUIManager* distance = DistanceGUIManager::distanceGUI()) distance->showdistance = false;
//
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class DistanceGUIManager : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<DistanceGUIManager>&) {}

  // The instance that started last in this engine, or none (also once it is destroyed).
  static DistanceGUIManager* distanceGUI();

  // A kill was recorded less than a second ago.
  bool showdistance = false;

 protected:
  void OnStart() override;
};
