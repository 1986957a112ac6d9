/*
 * Drives a card from a button: enabling the component resets the card's choice and loads it, and
 * each click then loads it again until the component is disabled.
 */
#include "sdk/crosspromo/samples/LoadRandomlyByButtonClick.h"

namespace QuillmoorGames::AshveldModule::LoadRandomPromoByButtonClickSample {

void LoadRandomlyByButtonClick::DeclareFields(engine::FieldList<LoadRandomlyByButtonClick>& fields) {
  fields.Add("load", &LoadRandomlyByButtonClick::load).Add("card", &LoadRandomlyByButtonClick::card);
}

void LoadRandomlyByButtonClick::OnEnabled() {
  if (Views::CrossPromoCard* shown = card.get()) {
    shown->SetPromoMap("");
    shown->SetShowPinnedPromo(false);
  }
  LoadCard();
  // clicked_ owns the connection, and OnDisabled drops it, so enabling again does not leave two
  // listeners on one button.
  if (engine::ui::Button* button = load.get()) clicked_ = button->onClick.AddListener([this] { LoadCard(); });
}

void LoadRandomlyByButtonClick::OnDisabled() { clicked_.Disconnect(); }

void LoadRandomlyByButtonClick::LoadCard() {
  if (Views::CrossPromoCard* shown = card.get()) shown->Load();
}

}  // namespace QuillmoorGames::AshveldModule::LoadRandomPromoByButtonClickSample
