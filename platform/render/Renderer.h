#pragma once
// Renderers: what draws an object's mesh, and with which materials.
//
// A PlainRenderer draws the mesh of the MeshHolder on its object; a SkinnedRenderer holds the mesh
// of a skinned character itself. Each has a list of material slots.
//
// Shared and own materials. A slot holds a material that may be shared with other renderers (a
// loaded material is shared by everything that loaded it). Reading or writing through
// sharedMaterials() reaches that material itself, and with it every renderer that uses it. The
// first call to OwnMaterial(i) puts a copy of slot i's material in the slot (named after it with
// " (Instance)") and gives that; later calls give the same copy, so writes through it change this
// renderer alone. Putting a material in a slot (setSharedMaterials, setSharedMaterial,
// AddSharedMaterial) makes that slot shared again.
//
//   auto* renderer = enemy.FindComponent<engine::render::Renderer>();
//   renderer->OwnMaterial()->setColor({1, 0, 0, 1});                     // this enemy turns red
//   renderer->sharedMaterials()[0]->SetFloat("_Glow", 1);                // every enemy glows
//   renderer->AddSharedMaterial(outlineFill);                            // drawn after the others
//
// Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine::render {

class Renderer : public Component {
 public:
  static void DeclareFields(FieldList<Renderer>& fields);

  // The materials of the slots, in drawing order.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Slot 0's material, or none without slots.
  std::shared_ptr<Material> sharedMaterial() const;
  // Puts `material` in slot 0 (making the slot when there is none).
  void setSharedMaterial(std::shared_ptr<Material> material);
  // A new slot at the end.
  void AddSharedMaterial(std::shared_ptr<Material> material);
  std::size_t materialCount() const { return materials_.size(); }

  // This renderer's own copy of slot `index`'s material, made on the first call; none for a slot
  // out of range or empty.
  Material* OwnMaterial(std::size_t index = 0);
  // Own copies of every slot.
  std::vector<Material*> OwnMaterials();
  // Whether slot `index` holds this renderer's own copy.
  bool ownsMaterial(std::size_t index) const { return index < owned_.size() && owned_[index]; }

  // The mesh it draws, or none.
  virtual const Mesh* drawnMesh() const = 0;
  // The world-space box around the drawn mesh, or a point at the object's position without one.
  Bounds bounds() const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // per slot
};

// Draws the mesh of the MeshHolder on its object.
class PlainRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<PlainRenderer>& fields);
  const Mesh* drawnMesh() const override;
};

// Draws a skinned character's mesh, which it holds itself.
class SkinnedRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<SkinnedRenderer>& fields);
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const Mesh* drawnMesh() const override { return mesh_.get(); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine::render
