#pragma once
// CrossPromoCard: a card on screen that shows one promotion of the cross-promotion module. It waits
// for the module's start (following its state), then picks its promotion: the pinned one, the one
// keyed by PromoMap, or a random one when the key is blank. While the module is not ready, or has
// nothing to show, the card's content is hidden.
//
//   card->SetPromoMap("");            // any promotion
//   card->SetShowPinnedPromo(false);
//   card->Load();                     // a card that loads manually loads again now
//
// A card with loadManually hides its content when enabled and loads only through Load(); others
// load when enabled, once until they are disabled. Main thread.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Signal.h"
#include "sdk/core/contracts/InitializationResult.h"

namespace QuillmoorGames::AshveldModule::Views {

class CrossPromoCard : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CrossPromoCard>& fields);

  bool LoadManually() const { return loadManually; }
  bool ShowPinnedPromo() const { return showPinnedPromo; }
  void SetShowPinnedPromo(bool value) { showPinnedPromo = value; }
  const std::string& PromoMap() const { return promoMap; }
  void SetPromoMap(std::string value) { promoMap = std::move(value); }

  // On a card that loads manually: drops what it shows and follows the module's state again, so a
  // ready module gives it a new promotion at once. A self-loading card that has loaded ignores it.
  void Load();
  // Hides the card's content.
  void HideContent();

  engine::SceneObject content;
  bool loadManually = false;
  bool showPinnedPromo = false;
  std::string promoMap;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Reset();
  void FollowModuleState();
  void OnAshveldInitializationStateChanged(bool init, const Toskel::InitializationResult& state);

  bool loaded = false;
  engine::ScopedConnection stateSubscription_;
};

}  // namespace QuillmoorGames::AshveldModule::Views
