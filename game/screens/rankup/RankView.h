#pragma once
// Views::RankView: one rank's picture and title on the rank-up popup.

#include <memory>

#include "game/foundation/ItemData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Views {

class RankView : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<RankView>& fields) {
    fields.Add("_icon", &RankView::_icon).Add("_text", &RankView::_text);
  }

  // The rank's thumbnail on the icon and its title in upper case (letters A-Z, whatever the
  // phone's language).
  void Rank(const Models::RankItem& rank);

  engine::ui::Image* Icon() const { return _icon.get(); }
  engine::ui::Text* Title() const { return _text.get(); }

  engine::Ref<engine::ui::Image> _icon;
  engine::Ref<engine::ui::Text> _text;
};

}  // namespace Views
