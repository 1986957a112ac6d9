#pragma once
// AdErrorDTO: a load or display failure of an ad, with the mediation SDK's reason (its error code
// as decimal text). A new record holds no reason and Unspecified.

#include <optional>
#include <string>
#include <string_view>

namespace QuillmoorGames::TolvaneModule {

enum class AdOpError {
  Unspecified = 0,
  Load = 1,
  Display = 2,
  RevenueDuplicate [[deprecated("never produced")]] = 3,
};

// The name as declared: "Unspecified", "Load", "Display", "RevenueDuplicate".
std::string_view ToString(AdOpError error);

class AdErrorDTO {
 public:
  std::optional<std::string> Reason;
  AdOpError OpType = AdOpError::Unspecified;
};

}  // namespace QuillmoorGames::TolvaneModule
