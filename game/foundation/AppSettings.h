#pragma once
// Utilities::AppSettings: the game's feature switches. Nothing assigns them, so each stays false:
//   RankPopupState          a won level opens the rank-up popup before the victory popup
//   ForceUpdate             the update offer hides its close button
//   AnniversaryMapButton    the hub map shows the award-map button and its tutorial panel
//   InGameBrandAndroid,     a level shows its in-game brand placements (either one)
//   NoAdsCrossPromoControl

namespace Utilities {

struct AppSettings {
  static inline bool RankPopupState = false;
  static inline bool ForceUpdate = false;
  static inline bool AnniversaryMapButton = false;
  static inline bool InGameBrandAndroid = false;
  static inline bool NoAdsCrossPromoControl = false;
};

}  // namespace Utilities
