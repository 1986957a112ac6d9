#pragma once
// Models::ShowAnimModel: the show-animation popup's model.

namespace Models {

class ShowAnimModel {
 public:
  // Closes the show-animation popup, with no callback.
  void Close();
};

}  // namespace Models
