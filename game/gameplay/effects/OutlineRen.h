#pragma once
// OutlineRen: the outline drawn around an enemy while the player looks through the scope.
//
// At creation it collects the renderers of its object and below, makes its own copies of the
// materials "Materials/OutlineMask" and "Materials/OutlineFill", and writes each mesh's smooth
// normals into texture-coordinate channel 3 (once per mesh per engine, whatever the number of
// enemies that share it; skinned meshes get zeros). While enabled its renderers carry the mask
// and fill pair, once; disabling leaves the pair on (the outline lasts while the enemy lives),
// RemoveOutlineMaterials takes it off.
//
//   auto* outline = enemy.AddComponent<OutlineRen>();
//   outline->OutlineColor({1, 0, 0, 1});          // written to the fill material next frame
//   outline->OutlineMode(OutlineRen::Mode::OutlineVisible);
//
// Material values are written in the frame after a change of mode, colour or width, and only then.

#include <memory>
#include <set>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

struct ListVector3 {
  std::vector<engine::Vector3> data;
  static void DeclareFields(engine::FieldList<ListVector3>& fields);
};

class OutlineRen : public engine::Component {
 public:
  enum class Mode { OutlineAll = 0, OutlineVisible = 1, OutlineHidden = 2, OutlineAndSilhouette = 3, SilhouetteOnly = 4 };

  // The depth tests of the outline shaders' "_ZTest".
  static constexpr float kLessEqual = 4;
  static constexpr float kGreater = 5;
  static constexpr float kAlways = 8;

  Mode OutlineMode() const { return outlineMode_; }
  void OutlineMode(Mode mode);
  engine::Color OutlineColor() const { return outlineColor_; }
  void OutlineColor(engine::Color color);
  float OutlineWidth() const { return outlineWidth_; }
  void OutlineWidth(float width);

  bool precomputeOutline = false;
  std::vector<std::shared_ptr<engine::render::Mesh>> bakeKeys;
  std::vector<ListVector3> bakeValues;
  std::vector<engine::Ref<engine::render::Renderer>> renderers;
  std::shared_ptr<engine::render::Material> outlineMaskMaterial;
  std::shared_ptr<engine::render::Material> outlineFillMaterial;
  bool needsUpdate = false;

  // The meshes whose smooth normals were written, for every outline of the current engine.
  static std::set<std::shared_ptr<engine::render::Mesh>>& registeredMeshes();

  // One normal per vertex: the normals of the vertices at exactly the same position summed and
  // normalised (zero when the sum is shorter than 0.00001); a vertex alone keeps its own.
  static std::vector<engine::Vector3> SmoothNormals(const engine::render::Mesh& mesh);

  // What editing the settings with the scene does, for the content tools: marks the materials out
  // of date, drops bake lists that no longer fit, and with precomputeOutline and no keys bakes
  // the smooth normals of each distinct mesh of the object's mesh holders.
  void ApplyEditedSettings();

  // Takes the mask and fill pair off every collected renderer (other outlines' materials stay).
  void RemoveOutlineMaterials();

  static void DeclareFields(engine::FieldList<OutlineRen>& fields);

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void LoadSmoothNormals();
  void UpdateMaterialProperties();
  std::vector<std::shared_ptr<engine::render::Mesh>> HeldMeshes() const;

  Mode outlineMode_ = Mode::OutlineAll;
  engine::Color outlineColor_ = engine::Color::white();
  float outlineWidth_ = 2;
};

template <>
struct engine::EnumNames<OutlineRen::Mode> {
  static constexpr std::pair<OutlineRen::Mode, std::string_view> values[] = {
      {OutlineRen::Mode::OutlineAll, "OutlineAll"},
      {OutlineRen::Mode::OutlineVisible, "OutlineVisible"},
      {OutlineRen::Mode::OutlineHidden, "OutlineHidden"},
      {OutlineRen::Mode::OutlineAndSilhouette, "OutlineAndSilhouette"},
      {OutlineRen::Mode::SilhouetteOnly, "SilhouetteOnly"},
  };
};
