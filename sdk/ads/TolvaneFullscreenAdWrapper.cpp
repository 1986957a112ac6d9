#include "sdk/ads/TolvaneFullscreenAdWrapper.h"

#include "sdk/ads/Tolvane.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::TolvaneModule {

namespace {

struct WrapperState {
  bool initialized = false;
};

WrapperState& Shared() { return Toskel::ClassState<WrapperState>::Get(); }

}  // namespace

void TolvaneFullscreenAdWrapper::Initialize() {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  if (!config || !config->FullscreenAdWrapperEnabled) {
    Tolvane::Instance().Logger().Info(
        "Not initializing TolvaneFullscreenAdWrapper because it is disabled in the config. Requests will fallback to "
        "rewarded video...");
    return;
  }
  Shared().initialized = true;
}

}  // namespace QuillmoorGames::TolvaneModule
