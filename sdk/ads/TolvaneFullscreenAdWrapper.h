#pragma once
// TolvaneFullscreenAdWrapper: shows an interstitial in place of a rewarded video when that earns
// more or no rewarded video is loaded. The ads module starts it once its service is ready; with
// the settings' FullscreenAdWrapperEnabled off it stays off (Info "Not initializing
// TolvaneFullscreenAdWrapper because it is disabled in the config. Requests will fallback to
// rewarded video..."). Main thread.

namespace QuillmoorGames::TolvaneModule {

class TolvaneFullscreenAdWrapper {
 public:
  static void Initialize();
};

}  // namespace QuillmoorGames::TolvaneModule
