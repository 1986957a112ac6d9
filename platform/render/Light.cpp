/*
 * Bounds and declares the settings of single lights, and keeps the sky material and ambient light
 * in one LightingState per engine, shared by all SceneLighting calls.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/engine/EngineLocal.h"
#include "platform/render/Material.h"

namespace engine::render {
namespace {
struct LightingState {
  std::shared_ptr<Material> sky;
  Color ambient{0.212f, 0.227f, 0.259f, 1};
  float ambientIntensity = 1;
};
LightingState& Lighting() { return EngineLocal<LightingState>::Get(); }
}  // namespace

// A fade that overshoots ends at 0: going from 0.1 down by 0.3 stores 0, not -0.2.
void Light::setIntensity(float intensity) { intensity_ = std::max(intensity, 0.0f); }

void Light::DeclareFields(FieldList<Light>& fields) {
  // Intensity is set through its setter, so a negative value from an object file also becomes 0.
  fields.Add("kind", &Light::kind, &Light::setKind)
      .Add("intensity", &Light::intensity, &Light::setIntensity)
      .Add("color", &Light::color, &Light::setColor);
}

// The caller gets shared ownership, so the material it holds outlives a later setSkyMaterial.
std::shared_ptr<Material> SceneLighting::skyMaterial() { return Lighting().sky; }
void SceneLighting::setSkyMaterial(std::shared_ptr<Material> material) { Lighting().sky = std::move(material); }
Color SceneLighting::ambientColor() { return Lighting().ambient; }
void SceneLighting::setAmbientColor(Color color) { Lighting().ambient = color; }
float SceneLighting::ambientIntensity() { return Lighting().ambientIntensity; }
void SceneLighting::setAmbientIntensity(float intensity) { Lighting().ambientIntensity = std::max(intensity, 0.0f); }

}  // namespace engine::render
