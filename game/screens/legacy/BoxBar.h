#pragma once
// BoxBar: an older case progress bar. GetValue(m) adds m per cent to the bar's target; each frame
// the fill eases towards the target (by the gap times the frame time times lerpSpeed, at most the
// whole gap) and the percentage text shows "%" and the fill in whole per cent. At 99 % or more the
// bar resets to 0, hides, and the opened box shows. It starts at 25 %. Main thread.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class BoxBar : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<BoxBar>& fields);

  // The one made last (set when it is created; nothing reads it).
  static engine::Ref<BoxBar> bar;

  // Adds `m` per cent to the target and starts the bar: the percentage shows, the box hides, the
  // bar's own image is enabled.
  void GetValue(float m);

  engine::Ref<engine::ui::Image> Bar;  // the fill
  engine::Ref<engine::ui::Text> percentText;
  engine::SceneObject OpenBox;
  float value = 0;
  float oldValue = 0;  // per cent gathered
  float fill = 0;      // the target fill, 0 to 1
  float lerpSpeed = 1;
  bool control = false;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void SetOwnImageEnabled(bool enabled);
};
