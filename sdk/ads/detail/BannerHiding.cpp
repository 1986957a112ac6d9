/*
 * Keeps no state of its own: the bool from the first call is the record that the banner was
 * hidden, and the caller must pass it to the second.
 */
#include "sdk/ads/detail/BannerHiding.h"

#include <optional>
#include <string>

#include "sdk/ads/BannerAd.h"
#include "sdk/ads/Tolvane.h"

namespace QuillmoorGames::TolvaneModule::detail {

bool HideShowingBanner() {
  BannerAd& banner = Tolvane::Banner();
  const bool showing = banner.IsShowing();
  if (showing) banner.Hide();
  return showing;
}

void ShowBannerAgainIfHidden(bool hidBanner) {
  if (hidBanner) Tolvane::Banner().Show(std::nullopt);
}

}  // namespace QuillmoorGames::TolvaneModule::detail
