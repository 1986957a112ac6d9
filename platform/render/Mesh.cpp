/*
 * Keeps mesh data together with what is derived from it: the box around the vertices, and a
 * version that goes up with each accepted change. Code and file fields mostly write through the
 * same setters, so a loaded mesh gets its bounds as one built in code does. Texture coordinates of
 * either width end in SetChannel, which stores them as three-part values beside their dimension.
 * Code must set vertices before triangles, because setTriangles checks indices against the
 * vertices held at that moment.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"

namespace engine::render {

// The box is stored as center and extents, so it is opened into corners, widened and folded back.
// With center 0 and extents 1 on x, a point at x = 3 gives corners -1 and 3, hence center 1 and
// extents 2.
void Bounds::Encapsulate(Vector3 point) {
  Vector3 low = min(), high = max();
  low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
  high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
  *this = FromMinMax(low, high);
}

bool Bounds::Contains(Vector3 point) const {
  Vector3 low = min(), high = max();
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
         point.z <= high.z;
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // The box starts on the first vertex, since a default one would pull the origin in: vertices at
  // x = 4 and 6 must give 4 to 6, not 0 to 6.
  bounds_ = vertices_.empty() ? Bounds{} : Bounds{vertices_.front(), {}};
  for (Vector3 vertex : vertices_) bounds_.Encapsulate(vertex);
  ++version_;
}

void Mesh::setNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

const std::vector<Vector3>& Mesh::uvs(int channel) const {
  // Static, because a reference to it is returned and must outlive the call.
  static const std::vector<Vector3> kNone;
  return channel >= 0 && channel < kUvChannelCount ? uvs_[std::size_t(channel)] : kNone;
}

int Mesh::uvDimension(int channel) const {
  return channel >= 0 && channel < kUvChannelCount && !uvs_[std::size_t(channel)].empty() ? uvDimensions_[std::size_t(channel)]
                                                                                           : 0;
}

bool Mesh::SetChannel(int channel, std::vector<Vector3> values, int dimension) {
  if (channel < 0 || channel >= kUvChannelCount) {
    Log::Error("Render", "Mesh " + name() + ": there is no texture-coordinate channel " + std::to_string(channel));
    return false;
  }
  uvs_[std::size_t(channel)] = std::move(values);
  uvDimensions_[std::size_t(channel)] = dimension;
  ++version_;
  return true;
}

void Mesh::setUvs(int channel, const std::vector<Vector2>& values) {
  std::vector<Vector3> widened;
  widened.reserve(values.size());
  // The zero z is padding; the dimension 2 passed on below lets the field writer leave it out
  // again.
  for (Vector2 value : values) widened.push_back({value.x, value.y, 0});
  SetChannel(channel, std::move(widened), 2);
}

void Mesh::setUvs(int channel, std::vector<Vector3> values) { SetChannel(channel, std::move(values), 3); }

void Mesh::setTriangles(std::vector<int> triangles) {
  const bool whole = triangles.size() % 3 == 0;
  // An empty list passes both tests and clears the triangles. The sign is tested before the cast,
  // which would turn -1 into a huge index.
  const bool inside = std::all_of(triangles.begin(), triangles.end(),
                                  [this](int index) { return index >= 0 && std::size_t(index) < vertices_.size(); });
  if (!whole || !inside) {
    Log::Error("Render", "Mesh " + name() + ": " +
                             (whole ? std::string("a triangle names a vertex the mesh does not have")
                                    : std::string("the triangle list is not a whole number of triangles")));
    return;
  }
  triangles_ = std::move(triangles);
  ++version_;
}

void Mesh::DeclareFields(FieldList<Mesh>& fields) {
  fields.Add("vertices", &Mesh::vertices, &Mesh::setVertices).Add("normals", &Mesh::normals, &Mesh::setNormals);
  for (int channel = 0; channel < kUvChannelCount; ++channel) {
    // Each value is two or three numbers; the channel takes the dimension of its widest value.
    fields.Add(
        "uv" + std::to_string(channel),
        [channel](const Mesh& mesh) {
          std::vector<std::vector<float>> values;
          const int dimension = mesh.uvDimension(channel);
          for (Vector3 value : mesh.uvs(channel)) {
            values.push_back(dimension == 3 ? std::vector<float>{value.x, value.y, value.z}
                                            : std::vector<float>{value.x, value.y});
          }
          return values;
        },
        [channel](Mesh& mesh, std::vector<std::vector<float>> values) {
          std::vector<Vector3> read;
          int dimension = 2;
          for (const std::vector<float>& value : values) {
            // Missing numbers become 0 and those past the third are dropped. [1, 2] beside [3, 4,
            // 5] is kept as (1, 2, 0), and the channel's dimension becomes 3.
            read.push_back({value.size() > 0 ? value[0] : 0, value.size() > 1 ? value[1] : 0, value.size() > 2 ? value[2] : 0});
            if (value.size() > 2) dimension = 3;
          }
          mesh.SetChannel(channel, std::move(read), dimension);
        });
  }
  // Files give their members in any order, so a file's triangles cannot be checked against its
  // vertices here; setTriangles checks what code sets.
  fields.Add("triangles", &Mesh::triangles, [](Mesh& mesh, std::vector<int> triangles) {
    mesh.triangles_ = std::move(triangles);
    ++mesh.version_;
  });
}

void MeshHolder::DeclareFields(FieldList<MeshHolder>& fields) {
  fields.Add(
      "mesh", [](const MeshHolder& holder) { return detail::RefTo(holder.mesh_); },
      [](MeshHolder& holder, AssetRef<Mesh> mesh) { holder.mesh_ = mesh.get(); });
}

}  // namespace engine::render
