#pragma once
// TolvaneTest: the ads test scene's panel. Its buttons load, show, hide and destroy the banner and
// load and show the interstitial and the rewarded video, through the ads module's controllers.
// After every frame's updates it lets a button be pressed only when its action makes sense:
//
//   Load banner        neither loading nor loaded      Show banner   loaded and not showing
//   Hide banner        showing and loaded              Destroy       always
//   Load interstitial  neither loading nor loaded      Show          loaded
//   Load rewarded      neither loading nor loaded      Show          loaded
//
// Developers place it in a scene of its own; the game never makes one. Main thread.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

class TolvaneTest : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<TolvaneTest>& fields);

  engine::Ref<engine::ui::Button> LoadBannerButton;
  engine::Ref<engine::ui::Button> ShowBannerButton;
  engine::Ref<engine::ui::Button> HideBannerButton;
  engine::Ref<engine::ui::Button> DestroyBannerButton;
  engine::Ref<engine::ui::Button> LoadInterstitialButton;
  engine::Ref<engine::ui::Button> ShowInterstitialButton;
  engine::Ref<engine::ui::Button> LoadRewardedButton;
  engine::Ref<engine::ui::Button> ShowRewardedButton;

 protected:
  void OnStart() override;
  void OnAfterUpdate() override;

 private:
  std::vector<engine::ScopedConnection> clicks_;
};
