/*
 * Holds a renderer's materials and turns a shared one into a private copy when it is first asked
 * for through OwnMaterial. A flag beside each slot tells whether its material is already such a
 * copy, so the two lists must keep the same length and order. Putting in a shared material clears
 * the slot's flag, and the next OwnMaterial call copies again. World bounds come from whichever
 * mesh drawnMesh gives.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    AddSharedMaterial(std::move(material));
    return;
  }
  materials_.front() = std::move(material);
  owned_.front() = false;
}

void Renderer::AddSharedMaterial(std::shared_ptr<Material> material) {
  materials_.push_back(std::move(material));
  owned_.push_back(false);
}

Material* Renderer::OwnMaterial(std::size_t index) {
  if (index >= materials_.size() || !materials_[index]) return nullptr;
  if (!owned_[index]) {
    auto copy = std::make_shared<Material>(*materials_[index]);
    // The name is read from the shared material before the slot is replaced: "OutlineFill" becomes
    // "OutlineFill (Instance)". The flag keeps later calls from copying again or adding the suffix
    // twice.
    copy->setName(materials_[index]->name() + " (Instance)");
    materials_[index] = std::move(copy);
    owned_[index] = true;
  }
  return materials_[index].get();
}

std::vector<Material*> Renderer::OwnMaterials() {
  std::vector<Material*> own;
  own.reserve(materials_.size());
  // Empty slots give null, so positions match the material list.
  for (std::size_t i = 0; i < materials_.size(); ++i) own.push_back(OwnMaterial(i));
  return own;
}

Bounds Renderer::bounds() const {
  Transform at = transform();
  const Mesh* mesh = drawnMesh();
  if (!mesh || mesh->vertices().empty()) return {at.position(), {}};
  // The corners of the local box, carried into the world.
  const Bounds& local = mesh->bounds();
  // Corner 0 seeds the box, so the loop starts at 1. All eight corners are needed because under
  // rotation any of them can be outermost. Bits 1, 2 and 4 pick the maximum on x, y and z: corner
  // 5 is max x, min y, max z.
  Bounds world{at.TransformPoint(local.min()), {}};
  for (int corner = 1; corner < 8; ++corner) {
    Vector3 point{corner & 1 ? local.max().x : local.min().x, corner & 2 ? local.max().y : local.min().y,
                  corner & 4 ? local.max().z : local.min().z};
    world.Encapsulate(at.TransformPoint(point));
  }
  return world;
}

void Renderer::DeclareFields(FieldList<Renderer>& fields) {
  fields.Add(
      "materials",
      [](const Renderer& renderer) {
        std::vector<AssetRef<Material>> materials;
        for (const auto& material : renderer.materials_) materials.push_back(detail::RefTo(material));
        return materials;
      },
      [](Renderer& renderer, std::vector<AssetRef<Material>> materials) {
        std::vector<std::shared_ptr<Material>> loaded;
        for (const AssetRef<Material>& material : materials) loaded.push_back(material.get());
        // Going through the setter resizes the flags with the list and marks each material as
        // shared.
        renderer.setSharedMaterials(std::move(loaded));
      });
}

void PlainRenderer::DeclareFields(FieldList<PlainRenderer>& fields) { fields.Base<Renderer>(); }

const Mesh* PlainRenderer::drawnMesh() const {
  // Looked up on each call, so a mesh changed on the holder is seen at once.
  MeshHolder* holder = FindComponent<MeshHolder>();
  return holder ? holder->mesh().get() : nullptr;
}

void SkinnedRenderer::DeclareFields(FieldList<SkinnedRenderer>& fields) {
  fields.Base<Renderer>().Add(
      "mesh", [](const SkinnedRenderer& renderer) { return detail::RefTo(renderer.mesh_); },
      [](SkinnedRenderer& renderer, AssetRef<Mesh> mesh) { renderer.mesh_ = mesh.get(); });
}

}  // namespace engine::render
