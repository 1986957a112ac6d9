#pragma once
// LoadRandomlyByButtonClick: a sample of a card that shows a random promotion. When enabled it
// clears the card's key and pinned choice and loads it; each press of `load` loads it again.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"
#include "sdk/crosspromo/views/CrossPromoCard.h"

namespace QuillmoorGames::AshveldModule::LoadRandomPromoByButtonClickSample {

class LoadRandomlyByButtonClick : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<LoadRandomlyByButtonClick>& fields);

  engine::Ref<engine::ui::Button> load;
  engine::Ref<Views::CrossPromoCard> card;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void LoadCard();

  int _index = 0;
  engine::ScopedConnection clicked_;
};

}  // namespace QuillmoorGames::AshveldModule::LoadRandomPromoByButtonClickSample
