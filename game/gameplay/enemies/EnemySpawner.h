#pragma once
// EnemySpawner: makes the enemies of a wave group once the player is near. While its group is
// open and an object tagged PlayerTag is within its x scale (or at once, without PlayerEnter), it
// makes one enemy a frame, up to MaxObject, at a whole-unit offset inside its spawn area (its x
// and z scale divided by spawnPointDivideScale), set down on the ground below, and lists each on
// the enemy manager.
//
// A template list that is empty or has no entry at indexSpawn makes nothing. Main thread only.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class EnemySpawner : public engine::Component {
 public:
  static constexpr float kGroundRayLength = 1000;
  static constexpr const char* kRifleIdleState = "RifleIdle";
  static constexpr const char* kEnemyIdleState = "EnemyIdle";

  static void DeclareFields(engine::FieldList<EnemySpawner>& fields);

  // One enemy of the first or the later loop templates under the spawner (no caller yet).
  void SpawnFirstloopEnemies();
  void SpawnAfterLoopEnemies();

  std::vector<engine::Transform> enemyWalkPoints;
  std::vector<engine::Transform> enemyFleePoints;
  std::vector<engine::SceneObject> Objectman;
  int MaxObject = 10;
  std::vector<engine::SceneObject> ObjectmanLoopFirst;
  std::vector<engine::SceneObject> ObjectmanloopAfter;
  int MaxObjectLoopFirst = 10;
  int MaxObjectALoopAfter = 10;
  std::string PlayerTag = "Player";
  bool PlayerEnter = true;
  bool OnActive = false;
  bool followCamEffect = false;
  engine::Transform spawnerParent;
  float spawnPointDivideScale = 2;
  int indexSpawn = 0;
  int ObjectsNumber = 0;
  engine::SceneObject enemyParent;
  engine::SceneObject spawnPoint;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Spawn();
  void SpawnLoop(const std::vector<engine::SceneObject>& templates, int limit);
  // A whole-unit offset in [trunc(-scale / divisor), trunc(scale / divisor)); 0 for a divisor <= 0.
  static int Offset(float scale, float divisor);
  // `point` set down on what lies below it within kGroundRayLength, else as it is.
  static engine::Vector3 Grounded(engine::Vector3 point);
};
