#pragma once
// A path over a navigation surface: its corners from start to end, and whether it reaches the
// point asked for.

#include <vector>

#include "platform/base/Math.h"

namespace engine::nav {

enum class PathStatus {
  Complete,  // ends at the point asked for
  Partial,   // ends at the reachable point nearest to it
  Invalid,   // no path: a point off every surface, or no surface data
};

struct NavigationPath {
  PathStatus status = PathStatus::Invalid;
  std::vector<Vector3> corners;  // the start first, the end last; empty when Invalid

  // The length along the corners.
  float length() const {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
  }
};

}  // namespace engine::nav
