#pragma once
// VibratorTest: the vibration test scene's panel. When it starts it sets the vibration module up,
// shows on the toggle CanVibrate whether the device can vibrate at all, and lets each button play
// one preset (success, warning, error) or one vibration type (soft to heavy). The module plays
// nothing while vibration is off. Developers place it in a scene of its own; the game never makes
// one. Main thread.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

class VibratorTest : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<VibratorTest>& fields);

  engine::Ref<engine::ui::Button> SuccessPresetButton;
  engine::Ref<engine::ui::Button> WarningPresetButton;
  engine::Ref<engine::ui::Button> ErrorPresetButton;
  engine::Ref<engine::ui::Button> SoftButton;
  engine::Ref<engine::ui::Button> SelectionButton;
  engine::Ref<engine::ui::Button> LightButton;
  engine::Ref<engine::ui::Button> MediumButton;
  engine::Ref<engine::ui::Button> RigidButton;
  engine::Ref<engine::ui::Button> HeavyButton;
  engine::Ref<engine::ui::Toggle> CanVibrate;

 protected:
  void OnStart() override;

 private:
  std::vector<engine::ScopedConnection> clicks_;
};
