#pragma once
// The screens' own reads of Firebase remote values: the level from which a one-time tutorial (or
// a feature) opens, and the league board's switch. The hub map, the shop, case and missions
// screens, the screen manager and the game manager all read through these, so each read and its
// log line is written once.
//
//   const int shopLevel = Utilities::TutorialOpenLevelFireBase("ShopTutorialOpenLevel", 7);
//   leaderBoardButton.SetActive(Utilities::showLeaderBoard());
//
// Main thread only.

#include <string_view>

namespace Utilities {

// The remote text of `tutorialKey` as a whole 32-bit integer ("12"; "12abc", "" and out of range
// are not). Otherwise `ShowLevelId`, with the Info line
// "<UNLOCK LEVEL FROM FIREBASE ERROR>: " followed by the reason.
int TutorialOpenLevelFireBase(std::string_view tutorialKey, int ShowLevelId);

// The remote switch "showLeaderBoard" as a boolean. A value that does not read as one gives the
// last value that did (false until one does), without a line. The last value is kept per engine.
bool showLeaderBoard();

}  // namespace Utilities
