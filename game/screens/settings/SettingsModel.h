#pragma once
// Models::SettingsModel: the state of the in-level settings popup.

namespace Models {

class SettingsModel {
 public:
};

}  // namespace Models
