#pragma once
// Rendal::Core::VisionScene: what a screen's VisionActive changes for the level's vision mode: the
// level's vision, its environment light and sky-dome material (from the level loader) and the
// thermal-scope and night-scope effect components (from the vision controller). The gameplay layer
// above hands them in through Source(); unset, VisionActive changes nothing.
//
//   Rendal::Core::VisionScene::Source() = [] { return VisionScene{level.levelVision, light, sky, ...}; };
//
// The light, sky offset and effects per vision:
//   Default            thermal off, then night off     1.2    (0.1, 1)
//   NightDefaultMode   effects as they are             0.25   (random 0.3..0.51, 1)
//   TrijiconThermal    night off, then thermal on      0.25   (random, 1)
//   VulcanMGNight      thermal off, then night on      0.25   (random, 1)
//   any other value    nothing changes
// The sky offset goes on the material's "_MainTex". Per engine; main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "game/foundation/ItemData.h"
#include "platform/engine/Component.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace Rendal::Core {

struct VisionScene {
  Models::Visions levelVision = Models::Visions::Default;
  engine::Ref<engine::render::Light> environmentLight;
  std::shared_ptr<engine::render::Material> skyDome;
  std::vector<engine::Ref<engine::Component>> TrijiconThermal;
  std::vector<engine::Ref<engine::Component>> VulcanMgNight;

  // The current engine's source of the scene's vision parts.
  static std::function<VisionScene()>& Source();
};

}  // namespace Rendal::Core
