#pragma once
// The game's composition root for the benchmark programs: every library's types in layer order, so
// that copies of templates and object files are made of registered components.

#include "game/foundation/RegisterTypes.h"
#include "game/gameplay/RegisterTypes.h"
#include "game/screens/RegisterTypes.h"
#include "game/ui/RegisterTypes.h"
#include "platform/anim/RegisterTypes.h"
#include "platform/audio/RegisterTypes.h"
#include "platform/physics/RegisterTypes.h"
#include "platform/render/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"

namespace bench_support {

inline void RegisterGameTypes() {
  engine::physics::RegisterTypes();
  engine::render::RegisterTypes();
  engine::ui::RegisterTypes();
  engine::anim::RegisterTypes();
  engine::audio::RegisterTypes();
  Utilities::RegisterTypes();
  Gameplay::RegisterTypes();
  Rendal::RegisterTypes();
  Screens::RegisterTypes();
}

}  // namespace bench_support
