#pragma once
// Models::NoInternetConnectionModel: the no-internet popup's state.

namespace Models {

class NoInternetConnectionModel {
 public:
  // True while the popup is open (bound).
  bool Opened = false;
};

}  // namespace Models
