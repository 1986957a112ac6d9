#include "sdk/core/utilities/AdIdUtility.h"

#include <exception>
#include <memory>

#include "platform/os/Bridge.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Toskel::Utilities {
namespace {

// The bridge objects are kept once obtained, as looking them up again costs a trip through the
// phone's framework; the identifier is kept only when it is not empty.
struct AdIdState {
  std::optional<std::string> value;
  std::optional<os::Activity> currentActivity;
  std::optional<os::AdInfo> adInfo;
  std::shared_ptr<QuillmoorGames::Utilities::Logger> logger =
      QuillmoorGames::Utilities::LogManager::GetLogger("AdIdUtility");
};

AdIdState& State() { return ClassState<AdIdState>::Get(); }

void LookUp(const AdIdUtility::Callback& callback) {
  AdIdState& state = State();
  try {
    if (!state.currentActivity) state.currentActivity = os::Activity::current();
    if (!state.adInfo) state.adInfo = os::AdvertisingIdClient::getAdvertisingIdInfo(*state.currentActivity);
    state.value = state.adInfo->getId();
  } catch (const std::exception& error) {
    state.logger->Error("Error while fetching Ad ID", error);
    state.value.reset();
  }
  if (callback) callback(state.value);
}

}  // namespace

void AdIdUtility::FetchAndDo(Callback callback) {
  AdIdState& state = State();
  if (state.value && !state.value->empty()) {
    if (callback) callback(state.value);
    return;
  }
  CorvaneMainThreadDispatcher::Enqueue([callback = std::move(callback)] { LookUp(callback); });
}

}  // namespace QuillmoorGames::Toskel::Utilities
