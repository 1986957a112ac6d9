#pragma once
// The banner around a fullscreen ad (the interstitial and the rewarded video): when the fullscreen
// ad shows, a banner that is showing is hidden, and the controller remembers that it hid it; when
// the fullscreen ad closes, the banner is shown again only if that controller hid it. A banner
// hidden by the game, or not loaded, when the fullscreen ad started stays as it was.

namespace QuillmoorGames::TolvaneModule::detail {

// On the fullscreen ad's Shown: whether the banner was showing; if so it is hidden.
bool HideShowingBanner();
// On the fullscreen ad's Closed: the banner shows again (with no tag) when `hidBanner`.
void ShowBannerAgainIfHidden(bool hidBanner);

}  // namespace QuillmoorGames::TolvaneModule::detail
