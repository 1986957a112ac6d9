#pragma once
// CrossPromoCard: a card on screen that shows one promotion of the cross-promotion module: its
// title, one image or a looping video, and a button that opens the promotion's link. It waits for
// the module's start (following its state), then picks its promotion: the pinned one, the one
// keyed by PromoMap, or a random one when the key is blank. While the module is not ready, or has
// nothing to show, the card's content is hidden.
//
//   card->SetPromoMap("");            // any promotion
//   card->SetShowPinnedPromo(false);
//   card->Load();                     // a card that loads manually loads again now
//
// A card with loadManually hides its content when enabled and loads only through Load(); others
// load when enabled, once until they are disabled. Each load sends one impression: an image load
// when its image is shown, a video load at the player's first preparation; the content is shown
// then too. A video not cached yet (and no shipped one to play meanwhile) is downloaded, then
// played. Disabling stops the video or frees a downloaded image. Main thread.

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "sdk/core/contracts/InitializationResult.h"
#include "sdk/crosspromo/models/CrossPromo.h"
#include "sdk/crosspromo/views/CrossPromoImageView.h"
#include "sdk/crosspromo/views/CrossPromoVideoView.h"

namespace QuillmoorGames::AshveldModule::Views {

class CrossPromoCard : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CrossPromoCard>& fields);

  bool LoadManually() const { return loadManually; }
  Models::Resolution Resolution() const { return resolution; }
  void SetResolution(Models::Resolution value) { resolution = value; }
  bool ShowPinnedPromo() const { return showPinnedPromo; }
  void SetShowPinnedPromo(bool value) { showPinnedPromo = value; }
  const std::string& PromoMap() const { return promoMap; }
  void SetPromoMap(std::string value) { promoMap = std::move(value); }
  bool PlayVideo() const { return playVideo; }
  void SetPlayVideo(bool value) { playVideo = value; }

  // On a card that loads manually: drops what it shows and follows the module's state again, so a
  // ready module gives it a new promotion at once. A self-loading card ignores it (it loads by
  // itself when enabled).
  void Load();
  // Opens the promotion shown (Ashveld::Click); nothing before one is chosen.
  void OnButtonClick();
  // Hides the card's content.
  void HideContent();

  engine::SceneObject content;
  engine::Ref<CrossPromoImageView> image;
  engine::Ref<CrossPromoVideoView> video;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Button> button;
  Models::Resolution resolution = Models::Resolution::HighResolution;
  bool loadManually = false;
  bool showPinnedPromo = false;
  bool playVideo = false;
  std::string promoMap;

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void Reset();
  void FollowModuleState();
  void OnAshveldInitializationStateChanged(bool init, const Toskel::InitializationResult& state);
  void InternalLoad();
  void LoadImage();
  void LoadVideo();
  engine::Routine DownloadThenLoadVideo(Models::CrossPromo promo);
  void SendImpressionOnce();
  void ShowTitle();
  void OnVideoReady();
  void OnVideoError(const std::string& message);

  std::optional<Models::CrossPromo> crossPromo;
  bool loaded = false;
  bool showVideo = false;
  bool sentImpression = false;
  engine::RoutineHandle downloadAndPlayVideoRoutine;
  engine::ScopedConnection stateSubscription_;
  engine::ScopedConnection videoReady_, videoError_, clicked_;
};

}  // namespace QuillmoorGames::AshveldModule::Views
