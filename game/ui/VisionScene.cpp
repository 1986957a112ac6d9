/*
 * Applies the level's vision mode in one pass: it takes a fresh snapshot from the registered
 * source, switches the scope effects, then sets light and sky. The source lives in engine-local
 * storage, so each engine starts with none and the call does nothing until one is set.
 */
#include "game/ui/VisionScene.h"

#include "game/ui/ViewModel.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/RandomNumbers.h"

namespace Rendal::Core {
namespace {
struct VisionSource {
  std::function<VisionScene()> source;
};

// Entries whose component is unset are passed over, so a list may hold gaps.
void SetEnabled(const std::vector<engine::Ref<engine::Component>>& effects, bool enabled) {
  for (const engine::Ref<engine::Component>& effect : effects) {
    if (effect) effect->setEnabled(enabled);
  }
}
}  // namespace

std::function<VisionScene()>& VisionScene::Source() { return engine::EngineLocal<VisionSource>::Get().source; }

void ApplyLevelVision() {
  const std::function<VisionScene()>& source = VisionScene::Source();
  if (!source) return;
  const VisionScene scene = source();
  float intensity = 0.25f;
  switch (scene.levelVision) {
    case Models::Visions::Default:
      SetEnabled(scene.TrijiconThermal, false);
      SetEnabled(scene.VulcanMgNight, false);
      intensity = 1.2f;
      break;
    case Models::Visions::NightDefaultMode:
      // Effects stay as they are, but light and sky are still set, with intensity 0.25.
      break;
    case Models::Visions::TrijiconThermal:
      SetEnabled(scene.VulcanMgNight, false);
      SetEnabled(scene.TrijiconThermal, true);
      break;
    case Models::Visions::VulcanMGNight:
      SetEnabled(scene.TrijiconThermal, false);
      SetEnabled(scene.VulcanMgNight, true);
      break;
    default:
      // Leaves before light and sky are touched, so nothing is half applied.
      return;
  }
  // Drawn again on each call outside Default, so repeating a night vision can move the sky, say
  // from 0.34 to 0.47.
  const float offsetX =
      scene.levelVision == Models::Visions::Default ? 0.1f : engine::RandomNumbers::Get().FloatBetween(0.3f, 0.51f);
  if (scene.environmentLight) scene.environmentLight->setIntensity(intensity);
  if (scene.skyDome) scene.skyDome->SetTextureOffset(engine::render::Material::kMainTexture, {offsetX, 1});
}

}  // namespace Rendal::Core
