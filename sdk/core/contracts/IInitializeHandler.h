#pragma once
// The start-up record of a module, service or bridge, as the start-up tracker and the debug pages
// read it: the observable state, why it failed, and how long the start took.

#include "sdk/core/Subject.h"
#include "sdk/core/contracts/InitializationResult.h"

namespace QuillmoorGames::Toskel {

class IInitializeHandler {
 public:
  virtual ~IInitializeHandler() = default;
  virtual Subject<InitializationResult>& State() = 0;
  // Unknown unless the last start failed for a known reason.
  virtual ::QuillmoorGames::Toskel::FailureReason FailureReason() const = 0;
  // Seconds from the start to its final state.
  virtual double InitializationDuration() const = 0;
};

}  // namespace QuillmoorGames::Toskel
