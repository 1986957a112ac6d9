#pragma once
// GameUtilities::Models::PlayerData: the SDK player record's facts for the rest of the SDK and the
// game: whether this run is the first, whether the application was updated since the last run and
// from which version, and a stored level number for the level utilities.
//
//   PlayerDataManager::Instance().WhenReady([](auto) {
//     if (PlayerData::FirstSession()) ShowTutorial();
//     if (PlayerData::IsGameUpdated()) ShowWhatsNew(*PlayerData::PreviousVersion());
//   });
//   PlayerData::SetLevel(PlayerData::Level() + 1);
//
// FirstSession, IsGameUpdated and PreviousVersion live in memory, set by PlayerDataManager's start;
// Level and AppVersion are read from and written to its store. Main thread.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace QuillmoorGames::GameUtilities::Models {

class PlayerData {
 public:
  // The stored level number, 1 on a fresh store. A level stored as another integer type by an
  // earlier build reads as that number.
  static std::uint64_t Level();
  static void SetLevel(std::uint64_t level);

  // Whether this is the first run. Reading it before PlayerDataManager is ready is a programmer
  // error: it throws std::logic_error "Attempted to access PlayerData.FirstSession before
  // initialization!". Setting it changes only the flag in memory.
  static bool FirstSession();
  static void SetFirstSession(bool firstSession);
  // The flag and true once PlayerDataManager is ready; false and false before. Never throws.
  static bool TryGetFirstSession(bool& isFirstSession);

  // The application version of the last run as stored (the running version when none is).
  static std::string AppVersion();
  static void SetAppVersion(const std::string& version);

  // Whether the running version is higher than the last run's, and that version ("1.2"); in memory.
  static bool IsGameUpdated();
  static void SetIsGameUpdated(bool updated);
  static const std::optional<std::string>& PreviousVersion();
  static void SetPreviousVersion(std::optional<std::string> version);

  // PlayerDataManager::Save().
  static void SaveManually();

  // The store keys.
  static constexpr const char* kLevelKey = "Level";
  static constexpr const char* kAppVersionKey = "AppVersion";
  static constexpr const char* kFirstSessionKey = "FirstSession";
};

}  // namespace QuillmoorGames::GameUtilities::Models
