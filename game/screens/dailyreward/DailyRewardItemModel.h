#pragma once
// Models::DailyRewardItemModel: one day cell of the daily reward panel: the day's reward, the
// taken mark, the reward's text and picture. The cell's own image is its tinted background.

#include "game/foundation/DailyRewardItemData.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Models {

class DailyRewardItemModel : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<DailyRewardItemModel>& fields) {
    fields.Add("dailyRewardItemData", &DailyRewardItemModel::dailyRewardItemData)
        .Add("okImage", &DailyRewardItemModel::okImage)
        .Add("infoText", &DailyRewardItemModel::infoText)
        .Add("thumbail", &DailyRewardItemModel::thumbail);
  }

  // The cell's background image (on the cell's own object), or none.
  engine::ui::Image* CellImage() const { return sceneObject().FindComponent<engine::ui::Image>(); }

  engine::AssetRef<DailyRewardItemData> dailyRewardItemData;
  engine::Ref<engine::ui::Image> okImage;  // the taken mark
  engine::Ref<engine::ui::Text> infoText;
  engine::Ref<engine::ui::Image> thumbail;  // the item's picture; optional
};

}  // namespace Models
