#pragma once
// Models::PolygonEndModel: the shooting range's end popup, opened after the visit's last shot.

#include <functional>

namespace Models {

class PolygonEndModel {
 public:
  // Closes the popup, no callback.
  void Close();

  // Set by the screen manager when it opens the screen; the popup never runs it.
  std::function<void()> CloseAction;
};

}  // namespace Models
