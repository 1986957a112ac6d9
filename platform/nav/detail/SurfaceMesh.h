#pragma once
// The Detour side of a navigation surface: its mesh, the query over it and the crowd of agents
// that walk it. Only the navigation library's .cpp files include it.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/nav/detail/PathGraph.h"

namespace engine::nav::detail {

struct MeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// Level triangles in world space: three indices per triangle; a triangle's walkable side is the
// one Cross(b - a, c - a) points to.
struct LevelGeometry {
  std::vector<float> vertices;  // x, y, z
  std::vector<int> triangles;
  int AddVertex(Vector3 v) {
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
    return int(vertices.size() / 3) - 1;
  }
  void AddTriangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
  int vertexCount() const { return int(vertices.size() / 3); }
  int triangleCount() const { return int(triangles.size() / 3); }
};

struct BuildSettings {
  float agentRadius, agentHeight, agentClimb, maxSlope, cellSize, cellHeight;
};

// The most agents one surface carries at once, and the largest agent radius its crowd steers.
inline constexpr int kMaxAgentsPerSurface = 256;
inline constexpr float kMaxAgentRadius = 2.0f;
// How far a point may be from the mesh to be taken to it: placing an agent, and a destination.
inline const float kPlaceExtents[3] = {1.0f, 2.0f, 1.0f};
inline const float kDestinationExtents[3] = {5.0f, 10.0f, 5.0f};

class SurfaceMesh {
 public:
  // Builds a mesh and its crowd; null with `error` set when nothing walkable came of it.
  static std::unique_ptr<SurfaceMesh> Build(const LevelGeometry& geometry, const BuildSettings& settings,
                                            std::string& error);

  dtNavMesh& mesh() { return *mesh_; }
  dtNavMeshQuery& query() const { return *query_; }
  dtCrowd& crowd() { return *crowd_; }
  const dtQueryFilter& filter() const { return filter_; }

  // The nearest polygon to `point` within `extents` and the point on it; 0 when none. Looks in a
  // small box first: what it finds there near enough is the nearest of the whole box too.
  dtPolyRef Nearest(Vector3 point, const float* extents, Vector3& onMesh) const;

  // `point` (on the polygon) moved up to `distance` toward the polygon's middle, on the polygon.
  Vector3 Inward(dtPolyRef polygon, Vector3 point, float distance) const;

  struct Walk {
    std::vector<dtPolyRef> polygons;  // from the start's to the end's
    Vector3 end;
    bool partial = false;
  };
  // The way from `start` toward `goal` (both on the mesh, on their polygons): to `goal` when it
  // can be reached, else to the reachable point nearest to it. False when there is no way at all.
  bool WalkToward(dtPolyRef startRef, Vector3 start, dtPolyRef goalRef, Vector3 goal, Walk& walk) const;

  // The corners of the straight way from `start` along the walk to its end: x, y, z each, at most
  // `maxCorners`, the count returned; -1 when the walk has no polygons of this mesh.
  int Corners(Vector3 start, const Walk& walk, float* corners, int maxCorners) const;

 private:
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, MeshDeleter> query_;
  std::unique_ptr<dtCrowd, MeshDeleter> crowd_;
  dtQueryFilter filter_;
  float climb_ = 0;
  // Path searches change only the graph's search nodes.
  mutable PathGraph graph_;
};

inline std::array<float, 3> ToArray(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace engine::nav::detail
