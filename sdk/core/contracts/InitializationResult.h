#pragma once
// The start-up states and failure reasons that everything in the SDK reports its start with.
//
// A state is final (Initialized, FailedToInitialize) once the start is over, successful or not;
// WhenReady waiters are served only with a final state. The failure reason says why a start failed
// and is reset to Unknown whenever a start begins.

#include <cstdint>
#include <string>
#include <string_view>

namespace QuillmoorGames::Toskel {

enum class InitializationResult : std::int32_t {
  Initialized = 0,
  FailedToInitialize = 1,
  Initializing = 2,
  NotInitialized = 3,
};

enum class FailureReason : std::int32_t {
  Unknown = 0,
  Disabled = 1,       // the module's settings switch it off
  Timeout = 2,        // a service or a prompt took too long
  ThirdParty = 3,     // the vendor SDK reported a failure
  NoInternet = 4,     // the network is needed and unreachable
  InvalidConfig = 5,  // the settings asset is missing or holds bad values
  InEditor = 6,       // kept for its value; never set here
  NoService = 7,      // a module without a registered service
};

// True for Initialized and FailedToInitialize.
constexpr bool IsFinal(InitializationResult result) { return static_cast<std::int32_t>(result) < 2; }

// The enumerator's name ("Initialized", "NoInternet"); the number for a value outside the list.
std::string ToString(InitializationResult result);
std::string ToString(FailureReason reason);

// Lets "{0}" in a log format write the enumerator's name.
void AppendFormatted(std::string& out, InitializationResult result, std::string_view spec);
void AppendFormatted(std::string& out, FailureReason reason, std::string_view spec);

}  // namespace QuillmoorGames::Toskel
