#pragma once
// The animation components ("Animator", "Animation") and the animator-controller settings asset,
// for files to name. The program's composition root calls RegisterTypes once, after the engine's.

namespace engine::anim {

void RegisterTypes();

}  // namespace engine::anim
