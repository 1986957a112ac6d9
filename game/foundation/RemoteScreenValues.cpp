/*
 * Reads Firebase remote values for the screens and keeps failures away from them: each function
 * catches standard exceptions and answers with a fallback. The tutorial level falls back to the
 * caller's number, the league board switch to its last good value.
 */
#include "game/foundation/RemoteScreenValues.h"

#include <exception>
#include <optional>
#include <string>

#include "game/foundation/Utilities.h"
#include "platform/base/Log.h"
#include "platform/engine/EngineLocal.h"
#include "platform/standins/firebase/RemoteConfig.h"

namespace Utilities {
namespace {

constexpr std::string_view kShowLeaderBoardKey = "showLeaderBoard";
constexpr std::string_view kUnlockLevelError = "<UNLOCK LEVEL FROM FIREBASE ERROR>: ";

struct LeaderBoardSwitch {
  bool lastValue = false;
};

}  // namespace

int TutorialOpenLevelFireBase(std::string_view tutorialKey, int ShowLevelId) {
  std::string problem;
  try {
    const std::string text =
        vendor::firebase::FirebaseRemoteConfig::DefaultInstance().GetValue(std::string(tutorialKey)).StringValue();
    // Text that is not a whole number leaves its reason in problem and falls through to the same
    // log line as an exception.
    if (std::optional<int> level = ParseWholeNumber(text, &problem)) return *level;
  } catch (const std::exception& error) {
    problem = error.what();
  }
  engine::Log::Info({}, std::string(kUnlockLevelError) + problem);
  return ShowLevelId;
}

bool showLeaderBoard() {
  bool& lastValue = engine::EngineLocal<LeaderBoardSwitch>::Get().lastValue;
  try {
    // If the read throws, the assignment never happens, so lastValue is untouched.
    lastValue =
        vendor::firebase::FirebaseRemoteConfig::DefaultInstance().GetValue(std::string(kShowLeaderBoardKey)).BooleanValue();
  } catch (const std::exception&) {
    // The last value that read stays.
  }
  return lastValue;
}

}  // namespace Utilities
