#pragma once
// Views::ModernToggleElement: an on/off switch whose knob slides between two positions.
//
//   toggle->Set(PlayerData::SoundEnabled());      // at once, raises StateChanged
//   engine::ScopedConnection c = toggle->StateChanged().Connect([](bool on) { ... });
//
// A click starts the knob's travel (on unscaled time, animationDuration for the whole way) and
// colours the background at once; halfway the faces switch and StateChanged is raised with the new
// state; `state` itself changes when the knob arrives. A click during a travel is ignored; Set
// stops it. A travel that starts where it ends (or between coinciding positions) ends at once,
// without switching the faces or raising StateChanged.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/base/Signal.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Graphic.h"

namespace Views {

class ModernToggleElement : public engine::Component, public engine::ui::ClickReceiver {
 public:
  static void DeclareFields(engine::FieldList<ModernToggleElement>& fields);

  engine::Sink<void(bool)> StateChanged() { return stateChanged_; }
  bool State() const { return state; }
  bool Animating() const { return animating_; }

  // Stops a travel, takes the state at once and raises StateChanged (also for the same state).
  void Set(bool isOn);
  void OnPointerClick(const engine::ui::PointerEvent& event) override;

  float animationDuration = 0.2f;
  engine::Transform knob;
  engine::Transform closed;
  engine::Transform opened;
  engine::SceneObject offKnob;
  engine::SceneObject onKnob;
  engine::Ref<engine::ui::Image> stateBg;

 private:
  engine::Routine Travel(engine::Transform from, engine::Transform to, bool finalState);
  void ShowFaces(bool on);
  void Colour(bool on);

  bool state = false;
  bool animating_ = false;
  engine::RoutineHandle travel_;
  engine::Signal<void(bool)> stateChanged_;
};

}  // namespace Views
