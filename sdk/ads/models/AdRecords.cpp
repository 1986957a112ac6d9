/*
 * Maps the two ad enums to their names as views of string literals, which stay valid for the whole
 * run.
 */
#include "sdk/ads/models/AdAction.h"
#include "sdk/ads/models/AdErrorDTO.h"

namespace QuillmoorGames::TolvaneModule {

std::string_view ToString(AdOpError error) {
  // Switching on the number avoids naming the deprecated enumerator, which would draw a warning;
  // the cases must therefore match the enum's values by hand.
  switch (static_cast<int>(error)) {
    case 0: return "Unspecified";
    case 1: return "Load";
    case 2: return "Display";
    case 3: return "RevenueDuplicate";
  }
  return "Unspecified";
}

std::string_view ToString(AdAction action) {
  switch (action) {
    case AdAction::Unknown: return "Unknown";
    case AdAction::Loaded: return "Loaded";
    case AdAction::Shown: return "Shown";
    case AdAction::Watched: return "Watched";
    case AdAction::Aborted: return "Aborted";
    case AdAction::Clicked: return "Clicked";
    case AdAction::Requested: return "Requested";
  }
  return "Unknown";
}

}  // namespace QuillmoorGames::TolvaneModule
