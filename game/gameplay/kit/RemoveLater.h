#pragma once
// kit::RemoveLater: rides on a spawned object (an effect, a shell, a bullet) and destroys it after
// its time of game time, whatever becomes of what spawned it.
//
//   copy.AddComponent<kit::RemoveLater>(3.0);

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace kit {

class RemoveLater : public engine::Component {
 public:
  explicit RemoveLater(double seconds) : seconds_(seconds) {}

 protected:
  void OnStart() override { StartRoutine(Remove(seconds_)); }

 private:
  engine::Routine Remove(double seconds) {
    co_await engine::WaitGameSeconds(seconds);
    engine::SceneObject::Destroy(sceneObject());
  }
  double seconds_;
};

}  // namespace kit
