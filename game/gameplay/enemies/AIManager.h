#pragma once
// AIManager: the scene's target finder. Enemies ask it for the objects of a tag instead of
// searching the scene themselves; it keeps one TargetCollector per tag and, every UpdateInterval
// seconds of game time, refreshes only the collectors asked for since the last refresh.
//
//   if (AIManager* finder = AIManager::TargetFinder.get()) {
//     if (TargetCollector* players = finder->FindTargetTag("Player")) ... players->Targets ...
//   }
//
// The first question about a tag makes its collector (filled at once) and answers none; from then
// on the tag is known. `TargetFinder` is the finder created last; it reads none once that one is
// destroyed. Main thread only.

#include <string>
#include <unordered_map>

#include "game/gameplay/enemies/TargetCollector.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AIManager : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<AIManager>& fields);

  static engine::Ref<AIManager> TargetFinder;

  // The collector of `tag`, marked to be refreshed; for a tag not known yet its collector is made
  // and filled, and the answer is none.
  TargetCollector* FindTargetTag(const std::string& tag);
  // Whether an object tagged PlayerTag stood within `distance` of `position` at the last refresh
  // (false the first time: the call makes the collector).
  bool IsPlayerAround(engine::Vector3 position, float distance);
  // Forgets every tag.
  void Clear();

  std::unordered_map<std::string, TargetCollector> TargetList;
  int TargetTypeCount = 0;
  float UpdateInterval = 0.1f;
  float timeTmp = 0;
  std::string PlayerTag = "Player";

 protected:
  void OnCreate() override { TargetFinder = this; }
  void OnStart() override { TargetList.clear(); }
  void OnUpdate() override;
};
