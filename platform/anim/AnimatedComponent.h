#pragma once
// The base of components that the engine's animation pass moves each frame (Animator, Animation).
// While enabled and active they are stepped once per frame in the Update systems phase, with the
// frame's game time or real time as their update mode says.

#include <string_view>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace engine::anim {

enum class UpdateMode {
  Normal,       // game (scaled) time: stops while the time scale is 0
  UnscaledTime  // real time: plays while the game is paused
};

class AnimatedComponent : public Component {
 public:
  UpdateMode updateMode() const { return updateMode_; }
  void setUpdateMode(UpdateMode mode) { updateMode_ = mode; }
  // Plays this many seconds now (the animation pass calls it with the frame's time).
  virtual void Advance(double seconds) = 0;

 protected:
  // Join and leave the animation pass; a subclass that overrides them calls these.
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  UpdateMode updateMode_ = UpdateMode::Normal;
};

}  // namespace engine::anim

template <>
struct engine::EnumNames<engine::anim::UpdateMode> {
  static constexpr std::pair<engine::anim::UpdateMode, std::string_view> values[] = {
      {engine::anim::UpdateMode::Normal, "Normal"},
      {engine::anim::UpdateMode::UnscaledTime, "UnscaledTime"},
  };
};
