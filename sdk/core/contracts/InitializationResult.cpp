/*
 * Turns start-up states and failure reasons into text for direct callers and for log formatting;
 * the formatting overloads go through ToString, so both give the same words.
 */
#include "sdk/core/contracts/InitializationResult.h"

namespace QuillmoorGames::Toskel {

std::string ToString(InitializationResult result) {
  switch (result) {
    case InitializationResult::Initialized: return "Initialized";
    case InitializationResult::FailedToInitialize: return "FailedToInitialize";
    case InitializationResult::Initializing: return "Initializing";
    case InitializationResult::NotInitialized: return "NotInitialized";
  }
  // Reached only by a number cast to the enumeration that matches no enumerator: 9 gives "9".
  // Without a default label above, compilers can warn when a new enumerator has no case.
  return std::to_string(static_cast<std::int32_t>(result));
}

std::string ToString(FailureReason reason) {
  switch (reason) {
    case FailureReason::Unknown: return "Unknown";
    case FailureReason::Disabled: return "Disabled";
    case FailureReason::Timeout: return "Timeout";
    case FailureReason::ThirdParty: return "ThirdParty";
    case FailureReason::NoInternet: return "NoInternet";
    case FailureReason::InvalidConfig: return "InvalidConfig";
    case FailureReason::InEditor: return "InEditor";
    case FailureReason::NoService: return "NoService";
  }
  return std::to_string(static_cast<std::int32_t>(reason));
}

// The format spec is ignored, and the name is appended after whatever out already holds.
void AppendFormatted(std::string& out, InitializationResult result, std::string_view) { out += ToString(result); }
void AppendFormatted(std::string& out, FailureReason reason, std::string_view) { out += ToString(reason); }

}  // namespace QuillmoorGames::Toskel
