#pragma once
// Something that starts asynchronously and can be waited for.
//
//   PlayerDataManager::Instance().WhenReady([](InitializationResult result) { ... });
//
// The callback gets the final state, Initialized or FailedToInitialize, never an in-between one.

#include <functional>

#include "sdk/core/contracts/InitializationResult.h"

namespace QuillmoorGames::Toskel {

class IAsyncInitialize {
 public:
  using ReadyCallback = std::function<void(InitializationResult)>;

  virtual ~IAsyncInitialize() = default;
  // Calls `callback` once with the final state: at once when the start is over, else when it ends.
  virtual void WhenReady(ReadyCallback callback) = 0;
};

}  // namespace QuillmoorGames::Toskel
