#pragma once
// Meshes as assets, and the component that holds one for its object's renderer.
//
// A mesh is vertices with a normal each, up to eight texture-coordinate channels (each of two- or
// three-part values, one per vertex) and triangles as triples of vertex indices.
//
//   content/Resources/Meshes/Crate.json:
//     { "vertices": [[0,0,0], [1,0,0], [0,1,0]], "normals": [[0,0,-1], [0,0,-1], [0,0,-1]],
//       "uv0": [[0,0], [1,0], [0,1]], "triangles": [0, 1, 2] }
//
//   auto mesh = engine::BuiltinResources::Load<engine::render::Mesh>("Meshes/Crate");
//   object.AddComponent<engine::render::MeshHolder>()->setMesh(mesh);
//   mesh->setUvs(3, smoothNormals);   // a loaded mesh is shared: every holder sees the change
//
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Component.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/base/Math.h"
#include "platform/engine/SettingsAsset.h"

namespace engine::render {

// An axis-aligned box.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  // Grows to hold `point`.
  void Encapsulate(Vector3 point);
  bool Contains(Vector3 point) const;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

class Mesh : public SettingsAsset {
 public:
  static constexpr int kUvChannelCount = 8;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void setVertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  void setNormals(std::vector<Vector3> normals);
  // Channel 0..7, with two-part values given z = 0; an empty list for a channel out of range.
  const std::vector<Vector3>& uvs(int channel) const;
  // 2 or 3 for a channel that holds values, else 0.
  int uvDimension(int channel) const;
  // A channel out of range is an Error line and changes nothing.
  void setUvs(int channel, const std::vector<Vector2>& values);
  void setUvs(int channel, std::vector<Vector3> values);
  const std::vector<int>& triangles() const { return triangles_; }
  // Three indices per triangle, each naming a vertex; anything else is an Error line and changes
  // nothing.
  void setTriangles(std::vector<int> triangles);

  // The box around the vertices (zero without any).
  const Bounds& bounds() const { return bounds_; }
  // Goes up with every change, so a front end uploads only what changed.
  std::uint64_t version() const { return version_; }

  static void DeclareFields(FieldList<Mesh>& fields);

 private:
  bool SetChannel(int channel, std::vector<Vector3> values, int dimension);

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::array<std::vector<Vector3>, kUvChannelCount> uvs_;
  std::array<int, kUvChannelCount> uvDimensions_{};
  std::vector<int> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

// The mesh an object's plain renderer draws.
class MeshHolder : public Component {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  static void DeclareFields(FieldList<MeshHolder>& fields);

 private:
  std::shared_ptr<Mesh> mesh_;
};

namespace detail {
// An asset held in hand as a field value: its resource path when it has one, else the asset
// itself (written inline).
template <class T>
AssetRef<T> RefTo(const std::shared_ptr<T>& asset) {
  if (!asset) return {};
  return asset->path().empty() ? AssetRef<T>(asset) : AssetRef<T>(asset->path());
}
}  // namespace detail

}  // namespace engine::render
