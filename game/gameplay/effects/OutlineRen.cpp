/*
 * Outlines an object by adding a mask and a fill material to each renderer under it. OnCreate must
 * come first: it collects the renderers, makes private copies of both materials and writes
 * smoothed normals into the meshes, after which OnEnabled appends the materials. The setters only
 * raise needsUpdate, and the next OnUpdate writes mode, color and width together. Meshes are
 * shared between objects, so a set kept per engine makes sure each is prepared once.
 */
#include "game/gameplay/effects/OutlineRen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/EngineLocal.h"

using engine::Vector3;
using engine::render::Material;
using engine::render::Mesh;

namespace {

constexpr int kSmoothNormalChannel = 3;

// The set owns its meshes, so a registered mesh stays alive and its address cannot pass to a new
// mesh that would then be skipped as done.
struct RegisteredMeshes {
  std::set<std::shared_ptr<Mesh>> meshes;
};

// A position as a hash key: equal floats hash alike (-0 and 0 included, since == says they match).
struct PositionKey {
  Vector3 position;
  friend bool operator==(const PositionKey& a, const PositionKey& b) { return a.position == b.position; }
};
struct PositionHash {
  static std::uint32_t Bits(float value) {
    value += 0.0f;  // -0 becomes +0
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  std::size_t operator()(const PositionKey& key) const {
    std::uint64_t h = Bits(key.position.x);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(key.position.y);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(key.position.z);
    // Folds high bits into the low ones, which a hash table may use alone to pick a bucket.
    return std::size_t(h ^ (h >> 29));
  }
};

std::shared_ptr<Material> CopyOf(const char* path, const char* name) {
  std::shared_ptr<Material> shared = engine::BuiltinResources::Load<Material>(path);
  // A copy lets each object have its own color, width and depth tests. If the resource is missing,
  // a default material stands in, so users of the result need no null check.
  auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
  copy->setName(name);
  return copy;
}

}  // namespace

void ListVector3::DeclareFields(engine::FieldList<ListVector3>& fields) { fields.Add("data", &ListVector3::data); }

std::set<std::shared_ptr<Mesh>>& OutlineRen::registeredMeshes() { return engine::EngineLocal<RegisteredMeshes>::Get().meshes; }

std::vector<Vector3> OutlineRen::SmoothNormals(const Mesh& mesh) {
  const std::vector<Vector3>& vertices = mesh.vertices();
  std::vector<Vector3> smoothNormals = mesh.normals();
  // A mesh may carry fewer normals than vertices; the list is brought to the vertex count so that
  // every index below is valid.
  smoothNormals.resize(vertices.size());
  // One pass to group by position and sum, one to write the groups' normals back.
  std::unordered_map<PositionKey, int, PositionHash> groupOf;
  groupOf.reserve(vertices.size());
  std::vector<int> group(vertices.size());
  std::vector<Vector3> sums;
  std::vector<int> counts;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // A new position gets the next free group number, which is the size of sums before the push
    // below; a known position returns the number it already has.
    auto [it, added] = groupOf.try_emplace(PositionKey{vertices[i]}, int(sums.size()));
    if (added) {
      sums.push_back(Vector3::zero());
      counts.push_back(0);
    }
    group[i] = it->second;
    sums[it->second] += smoothNormals[i];
    ++counts[it->second];
  }
  // Two vertices on one corner with normals (1, 0, 0) and (0, 1, 0) sum to (1, 1, 0), and both end
  // up with about (0.71, 0.71, 0).
  for (Vector3& sum : sums) sum = sum.normalized();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // A vertex alone at its position keeps its original normal, not the normalized sum.
    if (counts[group[i]] > 1) smoothNormals[i] = sums[group[i]];
  }
  return smoothNormals;
}

void OutlineRen::OutlineMode(Mode mode) {
  outlineMode_ = mode;
  needsUpdate = true;
}

void OutlineRen::OutlineColor(engine::Color color) {
  outlineColor_ = color;
  needsUpdate = true;
}

void OutlineRen::OutlineWidth(float width) {
  outlineWidth_ = width;
  needsUpdate = true;
}

void OutlineRen::OnCreate() {
  renderers.clear();
  for (engine::render::Renderer* renderer : sceneObject().FindComponentsInChildren<engine::render::Renderer>(true)) {
    renderers.emplace_back(renderer);
  }
  outlineMaskMaterial = CopyOf("Materials/OutlineMask", "OutlineMask (Instance)");
  outlineFillMaterial = CopyOf("Materials/OutlineFill", "OutlineFill (Instance)");
  LoadSmoothNormals();
  needsUpdate = true;
}

void OutlineRen::OnEnabled() {
  for (const auto& held : renderers) {
    engine::render::Renderer* renderer = held.get();
    if (!renderer) continue;
    // Once per renderer: enabling again (a wave re-using the enemy) must not stack passes.
    const auto& materials = renderer->sharedMaterials();
    // Looking for the mask alone is enough, because the two materials are added and removed as a
    // pair.
    if (std::find(materials.begin(), materials.end(), outlineMaskMaterial) != materials.end()) continue;
    renderer->AddSharedMaterial(outlineMaskMaterial);
    renderer->AddSharedMaterial(outlineFillMaterial);
  }
}

void OutlineRen::RemoveOutlineMaterials() {
  for (const auto& held : renderers) {
    engine::render::Renderer* renderer = held.get();
    if (!renderer) continue;
    std::vector<std::shared_ptr<Material>> materials = renderer->sharedMaterials();
    // Compares pointers, not names, so the copies that belong to another OutlineRen on the same
    // renderer stay in place.
    auto ours = [this](const std::shared_ptr<Material>& material) {
      return material == outlineMaskMaterial || material == outlineFillMaterial;
    };
    if (std::none_of(materials.begin(), materials.end(), ours)) continue;
    std::erase_if(materials, ours);
    renderer->setSharedMaterials(std::move(materials));
  }
}

void OutlineRen::OnUpdate() {
  if (!needsUpdate) return;
  needsUpdate = false;
  UpdateMaterialProperties();
}

void OutlineRen::UpdateMaterialProperties() {
  outlineFillMaterial->SetColor("_OutlineColor", outlineColor_);
  // Both depth tests start out as always passing, and each mode tightens only what it needs:
  // OutlineHidden limits the fill to places behind other geometry and leaves the mask alone.
  float maskTest = kAlways, fillTest = kAlways, width = outlineWidth_;
  switch (outlineMode_) {
    case Mode::OutlineAll: break;
    case Mode::OutlineVisible: fillTest = kLessEqual; break;
    case Mode::OutlineHidden: fillTest = kGreater; break;
    case Mode::OutlineAndSilhouette: maskTest = kLessEqual; break;
    case Mode::SilhouetteOnly:
      maskTest = kLessEqual;
      fillTest = kGreater;
      // Only the local width is zeroed. outlineWidth_ keeps its value, so a change back to another
      // mode restores the border.
      width = 0;
      break;
  }
  outlineMaskMaterial->SetFloat("_ZTest", maskTest);
  outlineFillMaterial->SetFloat("_ZTest", fillTest);
  outlineFillMaterial->SetFloat("_OutlineWidth", width);
}

// A mesh used by several holders appears several times here; both callers drop the repeats
// themselves.
std::vector<std::shared_ptr<Mesh>> OutlineRen::HeldMeshes() const {
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (engine::render::MeshHolder* holder : sceneObject().FindComponentsInChildren<engine::render::MeshHolder>(true)) {
    if (holder->mesh()) meshes.push_back(holder->mesh());
  }
  return meshes;
}

void OutlineRen::LoadSmoothNormals() {
  auto& registered = registeredMeshes();
  for (const std::shared_ptr<Mesh>& mesh : HeldMeshes()) {
    // A failed insert means this or another object has already filled the channel, so the work is
    // not repeated.
    if (!registered.insert(mesh).second) continue;
    auto baked = std::find(bakeKeys.begin(), bakeKeys.end(), mesh);
    std::size_t index = std::size_t(baked - bakeKeys.begin());
    // The keys and values are separate lists paired by index. A key whose value is missing falls
    // through to computing the normals now.
    if (baked != bakeKeys.end() && index < bakeValues.size()) {
      mesh->setUvs(kSmoothNormalChannel, bakeValues[index].data);
    } else {
      mesh->setUvs(kSmoothNormalChannel, SmoothNormals(*mesh));
    }
  }
  for (engine::render::SkinnedRenderer* skinned :
       sceneObject().FindComponentsInChildren<engine::render::SkinnedRenderer>(true)) {
    const std::shared_ptr<Mesh>& mesh = skinned->sharedMesh();
    if (!mesh || !registered.insert(mesh).second) continue;
    // Skinned meshes get one default Vector2 per vertex in place of smoothed normals, unless the
    // loop above has already registered the mesh.
    mesh->setUvs(kSmoothNormalChannel, std::vector<engine::Vector2>(mesh->vertices().size()));
  }
}

void OutlineRen::ApplyEditedSettings() {
  needsUpdate = true;
  // Bakes are dropped when baking is off or when the two lists no longer pair up.
  if ((!precomputeOutline && !bakeKeys.empty()) || bakeKeys.size() != bakeValues.size()) {
    bakeKeys.clear();
    bakeValues.clear();
  }
  // Existing bakes are kept as they are. To bake a changed mesh again, apply the settings once
  // with precomputeOutline off and once with it on.
  if (!precomputeOutline || !bakeKeys.empty()) return;
  for (const std::shared_ptr<Mesh>& mesh : HeldMeshes()) {
    if (std::find(bakeKeys.begin(), bakeKeys.end(), mesh) != bakeKeys.end()) continue;
    bakeKeys.push_back(mesh);
    bakeValues.push_back({SmoothNormals(*mesh)});
  }
}

// Releases only this object's hold; a renderer that still lists the materials keeps them alive.
// UpdateMaterialProperties must not run after this, as it uses both pointers unchecked.
void OutlineRen::OnDestroyed() {
  outlineMaskMaterial.reset();
  outlineFillMaterial.reset();
}

void OutlineRen::DeclareFields(engine::FieldList<OutlineRen>& fields) {
  fields.Add("outlineMode", &OutlineRen::outlineMode_);
  fields.Add("outlineColor", &OutlineRen::outlineColor_);
  fields.Add("outlineWidth", &OutlineRen::outlineWidth_);
  fields.Add("precomputeOutline", &OutlineRen::precomputeOutline);
  fields.Add(
      "bakeKeys",
      [](const OutlineRen& outline) {
        std::vector<engine::AssetRef<Mesh>> keys;
        for (const auto& mesh : outline.bakeKeys) keys.push_back(engine::render::detail::RefTo(mesh));
        return keys;
      },
      [](OutlineRen& outline, std::vector<engine::AssetRef<Mesh>> keys) {
        outline.bakeKeys.clear();
        // Every key is pushed and none filtered out, because dropping one would shift the later
        // keys against bakeValues.
        for (const auto& key : keys) outline.bakeKeys.push_back(key.get());
      });
  fields.Add("bakeValues", &OutlineRen::bakeValues);
}
