#pragma once
// DistanceGUIManager: the game scene's record of kill distances. Each kill (AddScore) keeps its
// distance in metres and raises the best one; for a second of game time after it `showdistance`
// is up, and while the last hit was a head shot the top bar shows the head-shot distance. The
// screen manager takes it down when a level's result popup opens.
//
//   if (DistanceGUIManager* distance = DistanceGUIManager::distanceGUI()) distance->showdistance = false;
//
// Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/localization/StringTables.h"

class DistanceGUIManager : public engine::Component {
 public:
  static constexpr const char* kHeadShot = "Head Shot";
  static constexpr double kShowSeconds = 1;

  static void DeclareFields(engine::FieldList<DistanceGUIManager>& fields);

  // The instance that started last in this engine, or none (also once it is destroyed).
  static DistanceGUIManager* distanceGUI();

  // One kill `distance` world units from the shooting point: twice that in metres; `score` is not
  // used.
  void AddScore(int score, float distance);

  // Best kill distance ever, and the last one, in metres.
  float BestDistance = 0;
  float lastestDistance = 0;
  // Game time of the last kill.
  double timeTemp = 0;
  // A kill was recorded less than a second ago.
  bool showdistance = false;
  // The kind of the last hit ("Head Shot" for a head).
  std::string hitType;
  engine::AssetRef<engine::localization::StringTableCollection> m_StringTable;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
