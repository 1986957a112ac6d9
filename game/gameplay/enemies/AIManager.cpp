/*
 * Lets callers share one cached list of objects per tag. Asking for a tag marks its collector
 * active; the timed update refreshes the active collectors and clears their marks, so a tag that
 * nobody asks about keeps its last targets.
 */
#include "game/gameplay/enemies/AIManager.h"

#include "platform/engine/Time.h"

engine::Ref<AIManager> AIManager::TargetFinder;

// The pointer handed out survives later insertions, as the map does not move its elements, but not
// Clear.
TargetCollector* AIManager::FindTargetTag(const std::string& tag) {
  auto found = TargetList.find(tag);
  if (found == TargetList.end()) {
    TargetList.emplace(tag, TargetCollector(tag));
    return nullptr;
  }
  found->second.IsActive = true;
  return &found->second;
}

bool AIManager::IsPlayerAround(engine::Vector3 position, float distance) {
  const TargetCollector* players = FindTargetTag(PlayerTag);
  if (!players) return false;
  for (engine::SceneObject player : players->Targets) {
    if (player && engine::Vector3::Distance(player.transform().position(), position) <= distance) return true;
  }
  return false;
}

void AIManager::Clear() {
  for (auto& [tag, collector] : TargetList) collector.Clear();
  TargetList = {};
}

void AIManager::OnUpdate() {
  const float now = float(engine::Time::time());
  // With an interval of 0.1 and the last refresh at 2.0, the next comes on the first frame after
  // 2.1.
  if (now <= timeTmp + UpdateInterval) return;
  int refreshed = 0;
  for (auto& [tag, collector] : TargetList) {
    if (!collector.IsActive) continue;
    collector.SetTarget(tag);
    collector.IsActive = false;
    ++refreshed;
  }
  TargetTypeCount = refreshed;
  timeTmp = now;
}

void AIManager::DeclareFields(engine::FieldList<AIManager>& fields) {
  fields.Add("TargetTypeCount", &AIManager::TargetTypeCount)
      .Add("UpdateInterval", &AIManager::UpdateInterval)
      .Add("timeTmp", &AIManager::timeTmp)
      .Add("PlayerTag", &AIManager::PlayerTag);
}
