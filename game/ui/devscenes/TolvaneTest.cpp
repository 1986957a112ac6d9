/*
 * Drives the ads controllers from eight buttons and keeps those buttons in step with them.
 * Starting the panel wires each click to one controller call. From then on the controllers' state
 * is polled after each frame's updates, so no ad event has to be subscribed and a change shows on
 * the buttons within a frame.
 */
#include "game/ui/devscenes/TolvaneTest.h"

#include "game/ui/devscenes/detail/ButtonWiring.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace {

using QuillmoorGames::TolvaneModule::Tolvane;
using DevScenes::detail::OnClick;

// A button the scene left unset is skipped, as it is when the clicks are wired.
void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool interactable) {
  if (engine::ui::Button* target = button.get()) target->setInteractable(interactable);
}

}  // namespace

void TolvaneTest::DeclareFields(engine::FieldList<TolvaneTest>& fields) {
  fields.Add("LoadBannerButton", &TolvaneTest::LoadBannerButton)
      .Add("ShowBannerButton", &TolvaneTest::ShowBannerButton)
      .Add("HideBannerButton", &TolvaneTest::HideBannerButton)
      .Add("DestroyBannerButton", &TolvaneTest::DestroyBannerButton)
      .Add("LoadInterstitialButton", &TolvaneTest::LoadInterstitialButton)
      .Add("ShowInterstitialButton", &TolvaneTest::ShowInterstitialButton)
      .Add("LoadRewardedButton", &TolvaneTest::LoadRewardedButton)
      .Add("ShowRewardedButton", &TolvaneTest::ShowRewardedButton);
}

// The lambdas capture nothing and look the controller up at click time, so they hold no pointer to
// the panel. The connections kept in clicks_ are what keep them wired.
void TolvaneTest::OnStart() {
  OnClick(clicks_, LoadBannerButton, [] { Tolvane::Banner().Load(); });
  OnClick(clicks_, ShowBannerButton, [] { Tolvane::Banner().Show(std::nullopt); });
  OnClick(clicks_, HideBannerButton, [] { Tolvane::Banner().Hide(); });
  OnClick(clicks_, DestroyBannerButton, [] { Tolvane::Banner().Destroy(); });
  OnClick(clicks_, LoadInterstitialButton, [] { Tolvane::Interstitial().Load(); });
  OnClick(clicks_, ShowInterstitialButton, [] { Tolvane::Interstitial().Show(std::nullopt); });
  OnClick(clicks_, LoadRewardedButton, [] { Tolvane::RewardedVideo().Load(); });
  OnClick(clicks_, ShowRewardedButton, [] { Tolvane::RewardedVideo().Show(nullptr, nullptr, std::nullopt); });
}

// DestroyBannerButton is left out on purpose of the state table: it keeps whatever state the scene
// gave it. While an ad is loading, both its load and show buttons are off, unless it also reports
// itself loaded.
void TolvaneTest::OnAfterUpdate() {
  const auto& banner = Tolvane::Banner();
  const auto& interstitial = Tolvane::Interstitial();
  const auto& rewarded = Tolvane::RewardedVideo();
  SetInteractable(LoadBannerButton, !banner.IsLoading() && !banner.IsLoaded());
  SetInteractable(ShowBannerButton, banner.IsLoaded() && !banner.IsShowing());
  // A banner that shows but no longer counts as loaded can't be hidden from here; only Destroy is
  // left for it.
  SetInteractable(HideBannerButton, banner.IsShowing() && banner.IsLoaded());
  SetInteractable(LoadInterstitialButton, !interstitial.IsLoading() && !interstitial.IsLoaded());
  SetInteractable(ShowInterstitialButton, interstitial.IsLoaded());
  SetInteractable(LoadRewardedButton, !rewarded.IsLoading() && !rewarded.IsLoaded());
  SetInteractable(ShowRewardedButton, rewarded.IsLoaded());
}
