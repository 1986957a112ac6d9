#include "sdk/crosspromo/views/CrossPromoCard.h"

#include "sdk/crosspromo/Ashveld.h"

namespace QuillmoorGames::AshveldModule::Views {

using Toskel::InitializationResult;

void CrossPromoCard::DeclareFields(engine::FieldList<CrossPromoCard>& fields) {
  fields.Add("content", &CrossPromoCard::content)
      .Add("loadManually", &CrossPromoCard::loadManually)
      .Add("showPinnedPromo", &CrossPromoCard::showPinnedPromo)
      .Add("promoMap", &CrossPromoCard::promoMap);
}

void CrossPromoCard::OnEnabled() {
  if (loaded) return;
  if (loadManually) {
    HideContent();
    return;
  }
  FollowModuleState();
}

void CrossPromoCard::OnDisabled() { Reset(); }

void CrossPromoCard::Load() {
  if (!loadManually) return;
  Reset();
  FollowModuleState();
}

void CrossPromoCard::HideContent() {
  if (content) content.SetActive(false);
}

void CrossPromoCard::Reset() {
  loaded = false;
  stateSubscription_.Disconnect();
}

void CrossPromoCard::FollowModuleState() {
  stateSubscription_ = Ashveld::Instance().State().Subscribe(this, &CrossPromoCard::OnAshveldInitializationStateChanged);
}

void CrossPromoCard::OnAshveldInitializationStateChanged(bool, const InitializationResult& state) {
  if (state != InitializationResult::Initialized || !Ashveld::CanShowCrossPromo()) {
    HideContent();
    return;
  }
  loaded = true;
}

}  // namespace QuillmoorGames::AshveldModule::Views
