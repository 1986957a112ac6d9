/*
 * Answers questions about the player's level, first run and application update from two sources.
 * The facts of the run sit in one in-memory struct, which PlayerDataManager fills while it starts;
 * the level and the application version go through that manager's store on each call. Until the
 * start has filled them, the facts hold their defaults.
 */
#include "sdk/startup/PlayerData.h"

#include <type_traits>

#include "platform/engine/Application.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/startup/PlayerDataManager.h"

namespace QuillmoorGames::GameUtilities::Models {
namespace {

using Managers::PlayerDataManager;

struct Facts {
  bool _isFirstSession = false;
  bool IsGameUpdated = false;
  // Holds a value only after a detected update, so test it or IsGameUpdated before dereferencing.
  std::optional<std::string> PreviousVersion;
};

Facts& State() { return Toskel::ClassState<Facts>::Get(); }

// A non-negative integer of any stored integer type; none for anything else.
std::optional<std::uint64_t> AsLevel(const KordinModule::StoredValue& stored) {
  return std::visit(
      [](const auto& value) -> std::optional<std::uint64_t> {
        using V = std::remove_cvref_t<decltype(value)>;
        // C++ counts bool and char16_t as integral types, so they are ruled out by name; otherwise
        // a stored true would read as level 1.
        if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char16_t>) {
          if constexpr (std::is_signed_v<V>) {
            // This test has to come before the cast: -1 converted to std::uint64_t would become
            // 18446744073709551615.
            if (value < 0) return std::nullopt;
          }
          return static_cast<std::uint64_t>(value);
        }
        return std::nullopt;
      },
      stored.value);
}

}  // namespace

std::uint64_t PlayerData::Level() {
  constexpr std::uint64_t kFirstLevel = 1;
  // Read as any value: a level kept as a 32-bit integer (as earlier builds did) is still the
  // player's level, not a reason to start again from the first.
  const KordinModule::StoredValue stored = PlayerDataManager::Get(kLevelKey, KordinModule::StoredValue(kFirstLevel));
  // A missing key yields the default, which passes as level 1 without a log line. A stored 32-bit
  // 7 gives 7; a stored text or a negative number reaches the error below and reads as 1, while
  // the store keeps what it had.
  if (std::optional<std::uint64_t> level = AsLevel(stored)) return *level;
  PlayerDataManager::Instance().Logger().ErrorFormat("The stored {0} is {1}, not a level number; reading {2}.", kLevelKey,
                                                     KordinModule::DescribeStoredType(stored), kFirstLevel);
  return kFirstLevel;
}

void PlayerData::SetLevel(std::uint64_t level) { PlayerDataManager::Set(kLevelKey, level); }

bool PlayerData::FirstSession() {
  if (!PlayerDataManager::Instance().IsReady()) {
    throw std::logic_error("Attempted to access PlayerData.FirstSession before initialization!");
  }
  return State()._isFirstSession;
}

void PlayerData::SetFirstSession(bool firstSession) { State()._isFirstSession = firstSession; }

bool PlayerData::TryGetFirstSession(bool& isFirstSession) {
  const bool ready = PlayerDataManager::Instance().IsReady();
  // Overwrites the caller's variable even when not ready, so false means a returning player only
  // if the method returns true.
  isFirstSession = ready && State()._isFirstSession;
  return ready;
}

// PlayerDataManager's version check replaces the stored version with the running one, so after it
// an update's old version is found in PreviousVersion, not here.
std::string PlayerData::AppVersion() { return PlayerDataManager::Get<std::string>(kAppVersionKey, engine::Application::version()); }

void PlayerData::SetAppVersion(const std::string& version) { PlayerDataManager::Set(kAppVersionKey, version); }

bool PlayerData::IsGameUpdated() { return State().IsGameUpdated; }
void PlayerData::SetIsGameUpdated(bool updated) { State().IsGameUpdated = updated; }
// The reference points into the shared state, so a later SetPreviousVersion changes what a holder
// sees; copy the value to keep it.
const std::optional<std::string>& PlayerData::PreviousVersion() { return State().PreviousVersion; }
void PlayerData::SetPreviousVersion(std::optional<std::string> version) { State().PreviousVersion = std::move(version); }

void PlayerData::SaveManually() { PlayerDataManager::Save(); }

}  // namespace QuillmoorGames::GameUtilities::Models
