#pragma once
// ViewModels::LootBoxViewModel: the loot-box progress screen after a victory, an animated screen
// opened by Models::LootBoxModel::LootBox. Bind shows the bar at its fill without animating it;
// each later fill change animates the bar and its percentage over 0.5 s of real time, and a bar
// that reaches full opens the box: the percentage shrinks away, the box plays its opening, and
// then the content's picture flies in and the claim (or, for an owned reward, "CONTINUE") shows.
// A full box offers claim-with-video and a decline button that shows after noThanksButtonDelay;
// a box not yet full offers continue, shop and gacha.

#include <functional>
#include <memory>

#include "game/foundation/NumberAnimator.h"
#include "game/screens/lootbox/LootBoxModel.h"
#include "game/screens/lootbox/LootBoxView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Routine.h"
#include "platform/render/Texture.h"

namespace ViewModels {

class LootBoxViewModel : public Rendal::Core::ViewModel<Views::LootBoxView, Models::LootBoxModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::LootBoxView, Models::LootBoxModel>;
  // The fill material's float.
  static constexpr const char* RenderBelowParam = "_RenderBelow";

  static void DeclareFields(engine::FieldList<LootBoxViewModel>& fields) {
    fields.Base<Base>()
        .Add("commonThumbnail", &LootBoxViewModel::commonThumbnail)
        .Add("uncommonThumbnail", &LootBoxViewModel::uncommonThumbnail)
        .Add("rareThumbnail", &LootBoxViewModel::rareThumbnail)
        .Add("noThanksButtonDelay", &LootBoxViewModel::noThanksButtonDelay);
  }

  void Bind() override;
  void Unbind() override;
  // The fill material's "_RenderBelow" = progress.
  void LerpProgressFill(float progress);
  // Moves the fill from `from` to `to` over `duration` seconds of real time.
  engine::Routine AnimateFill(float duration, float from, float to);
  // The decline button: at once below a delay of 0.1 s, else after the delay (never for an owned
  // reward), reading "No Thanks".
  void InitializeNoThanksButton();
  void OnFillPercentageInitializedOrChanged(bool init, const float& value);
  // The claim button pulses and is usable while a video can be watched.
  void OnCanWatchAdInitializedOrChanged(bool init, const bool& value);
  // The view's screen blocker while a claim is in progress.
  void OnLockedChanged(bool init, const bool& value);

  // The pictures of the three gacha cases, by reward code "200", "300", "400".
  engine::AssetRef<engine::render::Sprite> commonThumbnail;
  engine::AssetRef<engine::render::Sprite> uncommonThumbnail;
  engine::AssetRef<engine::render::Sprite> rareThumbnail;
  // Seconds before the decline button shows.
  float noThanksButtonDelay = 2;
  std::unique_ptr<Utilities::NumberAnimator> progressAnimator;

 protected:
  void OnCreate() override;

 private:
  void OpenBox();
  void BoxOpened();
  engine::Routine RevealNoThanks(float seconds);

  engine::ScopedConnection shopClicked_, gachaClicked_, continueClicked_, simpleClaimClicked_, claimClicked_;
  engine::RoutineHandle fill_;
};

}  // namespace ViewModels
