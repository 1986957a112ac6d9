#pragma once
// Models::PolygonEnterModel: the shooting range's entry popup; its close starts the range.

#include <functional>

namespace Models {

class PolygonEnterModel {
 public:
  // Closes the popup; once closed, customCloseAction runs once and is cleared.
  void Close();

  // Set by the screen manager when it opens the screen (the map's start of the range).
  std::function<void()> customCloseAction;
};

}  // namespace Models
