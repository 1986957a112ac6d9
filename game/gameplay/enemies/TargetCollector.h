#pragma once
// TargetCollector: the scene objects bearing one tag, as they were at the last refresh. The target
// finder (AIManager) keeps one per searched tag, marks it IsActive when it is asked for and
// refreshes the marked ones now and then, so an enemy looking for the player does not walk the
// scene every frame.
//
//   TargetCollector players("Player");      // filled at once
//   players.SetTarget("Player");            // filled again
//
// Only active objects are found. A target destroyed since the refresh reads as none. Main thread only.

#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"

class TargetCollector {
 public:
  explicit TargetCollector(std::string_view tag) { SetTarget(tag); }

  // Targets = every active scene object tagged `tag`.
  void SetTarget(std::string_view tag) { Targets = engine::SceneObject::FindAllByTag(tag); }
  // Targets = none.
  void Clear() { Targets.clear(); }

  std::vector<engine::SceneObject> Targets;
  // Asked for since the last refresh.
  bool IsActive = false;
};
