#pragma once
// Views::BannerView: the frame of the banner-ad area, a scene component (not a screen). Whenever
// its object becomes active it moves to the world height 145, keeping its horizontal position and
// depth. The no-ads grant hides BannerOutLine.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"

namespace Views {

class BannerView : public engine::Component {
 public:
  static constexpr float kBannerHeight = 145;

  static void DeclareFields(engine::FieldList<BannerView>& fields) { fields.Add("BannerOutLine", &BannerView::BannerOutLine); }

  // The frame drawn round the banner-ad area.
  engine::SceneObject BannerOutLine;

 protected:
  void OnEnabled() override;
};

}  // namespace Views
