#pragma once
// Models::TopBarModel: what the in-level heads-up bar shows.

#include <string>

#include "game/foundation/Subject.h"

namespace Models {

class TopBarModel {
 public:
  // The coins shown.
  Utilities::Subject<int> Money{0};
  // The level number shown, and whether the level indicator shows.
  Utilities::Subject<int> Level{0};
  Utilities::Subject<bool> LevelIndicatorVisible{false};
  // Whether the money display shows.
  Utilities::Subject<bool> ShowMoney{false};
  // Whether the head-shot distance text shows.
  Utilities::Subject<bool> HeadDistanceIndicatorVisible{false};
  // Whether the vision label shows, and its text.
  Utilities::Subject<bool> VisionButtonState{false};
  Utilities::Subject<std::string> VisionText{std::string()};
  // The shooting range's winnings shown.
  Utilities::Subject<int> PolygonMoney{0};
};

}  // namespace Models
