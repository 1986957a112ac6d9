#pragma once
// Lights, and the lighting of the whole scene: the sky's material and the ambient light.
//
//   auto* flash = muzzle.AddComponent<engine::render::Light>();
//   flash->setKind(engine::render::LightKind::Point);
//   flash->setIntensity(flash->intensity() - speed * dt);
//   engine::render::SceneLighting::setSkyMaterial(thermalSky);
//
// A light shines while the component is enabled and its object active. The scene lighting is one
// per engine and outlives scene loads. Main thread only.

#include <memory>
#include <string_view>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"

namespace engine::render {

class Material;

enum class LightKind { Directional, Point, Spot };

class Light : public Component {
 public:
  static void DeclareFields(FieldList<Light>& fields);

  LightKind kind() const { return kind_; }
  void setKind(LightKind kind) { kind_ = kind; }
  // Not below 0.
  float intensity() const { return intensity_; }
  void setIntensity(float intensity);
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }

 private:
  LightKind kind_ = LightKind::Point;
  float intensity_ = 1;
  Color color_ = Color::white();
};

class SceneLighting {
 public:
  // The material the sky is drawn with, or none (a plain background).
  static std::shared_ptr<Material> skyMaterial();
  static void setSkyMaterial(std::shared_ptr<Material> material);
  // The light that reaches everything, whatever the lights: colour times intensity.
  static Color ambientColor();
  static void setAmbientColor(Color color);
  static float ambientIntensity();
  static void setAmbientIntensity(float intensity);  // not below 0
};

}  // namespace engine::render

template <>
struct engine::EnumNames<engine::render::LightKind> {
  static constexpr std::pair<engine::render::LightKind, std::string_view> values[] = {
      {engine::render::LightKind::Directional, "Directional"},
      {engine::render::LightKind::Point, "Point"},
      {engine::render::LightKind::Spot, "Spot"},
  };
};
