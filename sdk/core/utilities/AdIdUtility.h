#pragma once
// The device's advertising identifier, looked up once through the phone's advertising-id client and
// kept for the run.
//
//   AdIdUtility::FetchAndDo([](const std::optional<std::string>& id) { if (id) attribution.SetAdId(*id); });
//
// With a kept identifier the callback gets it at once, inside the call. Otherwise the lookup is
// queued on the main-thread dispatcher and the callback gets the answer in the next drain: the
// identifier, or none after a failed lookup (logged as Error "Error while fetching Ad ID" with the
// exception, on the logger "AdIdUtility"). A failed or empty answer is not kept, so the next call
// looks again. Main thread only.

#include <functional>
#include <optional>
#include <string>

namespace QuillmoorGames::Toskel::Utilities {

class AdIdUtility {
 public:
  using Callback = std::function<void(const std::optional<std::string>& adId)>;

  // The callback may be empty: the lookup then only fills the cache.
  static void FetchAndDo(Callback callback);
};

}  // namespace QuillmoorGames::Toskel::Utilities
