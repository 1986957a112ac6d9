// Building a surface's mesh with Recast: rasterise the level triangles, keep the walkable spans
// the agent fits on, cut them into regions, trace and simplify their outlines, make polygons
// and a height detail, and give the result to Detour.

#include "platform/nav/detail/SurfaceMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine::nav::detail {
namespace {

template <class T, void (*Free)(T*)>
struct Owned {
  T* value;
  explicit Owned(T* v) : value(v) {}
  ~Owned() { Free(value); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T& operator*() const { return *value; }
  T* operator->() const { return value; }
  explicit operator bool() const { return value != nullptr; }
};

constexpr unsigned short kWalkableFlag = 1;

}  // namespace

std::unique_ptr<SurfaceMesh> SurfaceMesh::Build(const LevelGeometry& geometry, const BuildSettings& settings,
                                                std::string& error) {
  if (geometry.triangleCount() == 0) {
    error = "there is no level geometry under it";
    return nullptr;
  }
  if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || !(settings.agentHeight > 0) ||
      settings.agentRadius < 0 || settings.agentClimb < 0) {
    error = "its cell size, cell height and agent height must be above 0, the agent radius and climb 0 or more";
    return nullptr;
  }
  rcConfig config{};
  config.cs = settings.cellSize;
  config.ch = settings.cellHeight;
  config.walkableSlopeAngle = settings.maxSlope;
  config.walkableHeight = int(std::ceil(settings.agentHeight / config.ch));
  config.walkableClimb = int(std::floor(settings.agentClimb / config.ch));
  config.walkableRadius = int(std::ceil(settings.agentRadius / config.cs));
  config.maxEdgeLen = int(12.0f / config.cs);
  config.maxSimplificationError = 1.3f;
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = 6.0f * config.cs;
  config.detailSampleMaxError = config.ch;
  const float* vertices = geometry.vertices.data();
  const int vertexCount = geometry.vertexCount();
  const int* triangles = geometry.triangles.data();
  const int triangleCount = geometry.triangleCount();
  rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
  // Room above the highest floor for the agent's height.
  config.bmax[1] += settings.agentHeight;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  if (config.width <= 0 || config.height <= 0 || double(config.width) * config.height > 64e6) {
    error = "its geometry spans " + std::to_string(config.width) + " x " + std::to_string(config.height) +
            " cells; a larger cell size is needed";
    return nullptr;
  }

  rcContext context(false);
  Owned<rcHeightfield, rcFreeHeightField> heightfield(rcAllocHeightfield());
  if (!heightfield || !rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin,
                                           config.bmax, config.cs, config.ch)) {
    error = "out of memory";
    return nullptr;
  }
  std::vector<unsigned char> areas(std::size_t(triangleCount), 0);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, triangles, triangleCount,
                          areas.data());
  if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles, areas.data(), triangleCount, *heightfield,
                            config.walkableClimb)) {
    error = "its triangles could not be rasterised";
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *heightfield);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *heightfield);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *heightfield);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield,
                                             *compact)) {
    error = "out of memory";
    return nullptr;
  }
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
    error = "its walkable area could not be cut into regions";
    return nullptr;
  }
  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
    error = "the outlines of its walkable area could not be traced";
    return nullptr;
  }
  Owned<rcPolyMesh, rcFreePolyMesh> polygons(rcAllocPolyMesh());
  if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
    error = "its walkable area could not be made into polygons";
    return nullptr;
  }
  if (polygons->npolys == 0) {
    error = "nothing under it is walkable for its agent settings";
    return nullptr;
  }
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail)) {
    error = "the heights of its polygons could not be sampled";
    return nullptr;
  }
  for (int i = 0; i < polygons->npolys; ++i) {
    polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polygons->verts;
  params.vertCount = polygons->nverts;
  params.polys = polygons->polys;
  params.polyAreas = polygons->areas;
  params.polyFlags = polygons->flags;
  params.polyCount = polygons->npolys;
  params.nvp = polygons->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, polygons->bmin);
  rcVcopy(params.bmax, polygons->bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "its polygons are too many for one mesh (" + std::to_string(polygons->nverts) +
            " corners); a larger cell size is needed";
    return nullptr;
  }

  auto surface = std::unique_ptr<SurfaceMesh>(new SurfaceMesh());
  surface->mesh_.reset(dtAllocNavMesh());
  if (!surface->mesh_ || dtStatusFailed(surface->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "out of memory";
    return nullptr;
  }
  surface->query_.reset(dtAllocNavMeshQuery());
  surface->crowd_.reset(dtAllocCrowd());
  if (!surface->query_ || dtStatusFailed(surface->query_->init(surface->mesh_.get(), 4096)) || !surface->crowd_ ||
      !surface->crowd_->init(kMaxAgentsPerSurface, kMaxAgentRadius, surface->mesh_.get())) {
    error = "out of memory";
    return nullptr;
  }
  surface->filter_.setIncludeFlags(kWalkableFlag);
  surface->filter_.setExcludeFlags(0);
  surface->crowd_->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
  // Avoidance of middle quality: enough for a few dozen agents in a frame's budget.
  dtObstacleAvoidanceParams avoidance = *surface->crowd_->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  surface->crowd_->setObstacleAvoidanceParams(0, &avoidance);
  return surface;
}

dtPolyRef SurfaceMesh::Nearest(Vector3 point, const float* extents, Vector3& onMesh) const {
  dtPolyRef ref = 0;
  auto center = ToArray(point);
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(center.data(), extents, &filter_, &ref, nearest)) || ref == 0) return 0;
  onMesh = ToVector(nearest);
  return ref;
}

Vector3 SurfaceMesh::Inward(dtPolyRef polygon, Vector3 point, float distance) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(polygon, &tile, &poly)) || poly->vertCount == 0) return point;
  Vector3 middle;
  for (int i = 0; i < poly->vertCount; ++i) middle += ToVector(&tile->verts[poly->verts[i] * 3]);
  middle = middle / float(poly->vertCount);
  Vector3 toMiddle = middle - point;
  float length = toMiddle.magnitude();
  if (length < 1e-4f) return point;
  auto moved = ToArray(point + toMiddle * (std::min(distance, length) / length));
  float onPolygon[3];
  if (dtStatusFailed(query_->closestPointOnPoly(polygon, moved.data(), onPolygon, nullptr))) return point;
  return ToVector(onPolygon);
}

bool SurfaceMesh::WalkToward(dtPolyRef startRef, Vector3 start, dtPolyRef goalRef, Vector3 goal, Walk& walk) const {
  constexpr int kMaxPolygons = 2048;
  std::vector<dtPolyRef> polygons(kMaxPolygons);
  int count = 0;
  auto from = ToArray(start), to = ToArray(goal);
  if (dtStatusFailed(query_->findPath(startRef, goalRef, from.data(), to.data(), &filter_, polygons.data(), &count,
                                      kMaxPolygons)) ||
      count == 0) {
    return false;
  }
  polygons.resize(std::size_t(count));
  if (polygons.back() == goalRef) {
    walk.polygons = std::move(polygons);
    walk.end = goal;
    walk.partial = false;
    return true;
  }
  // The search's own partial end is the polygon whose portal looked nearest, not the nearest
  // point: look over what can be reached around the start for the point nearest to the goal.
  auto nearestOn = [&](dtPolyRef ref, Vector3& point) {
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(ref, to.data(), closest, nullptr))) return false;
    point = ToVector(closest);
    return true;
  };
  walk.partial = true;
  walk.polygons = polygons;
  if (!nearestOn(polygons.back(), walk.end)) walk.end = start;
  float best = (walk.end - goal).sqrMagnitude();
  float radius = 2 * Vector3::Distance(start, goal) + 1;
  std::vector<dtPolyRef> reached(kMaxPolygons);
  int reachedCount = 0;
  if (dtStatusFailed(query_->findPolysAroundCircle(startRef, from.data(), radius, &filter_, reached.data(), nullptr,
                                                   nullptr, &reachedCount, kMaxPolygons))) {
    return true;
  }
  dtPolyRef bestRef = 0;
  for (int i = 0; i < reachedCount; ++i) {
    Vector3 point;
    if (!nearestOn(reached[std::size_t(i)], point)) continue;
    float distance = (point - goal).sqrMagnitude();
    if (distance < best - 1e-6f) {
      best = distance;
      bestRef = reached[std::size_t(i)];
      walk.end = point;
    }
  }
  if (bestRef) {
    polygons.resize(kMaxPolygons);
    if (dtStatusSucceed(query_->getPathFromDijkstraSearch(bestRef, polygons.data(), &count, kMaxPolygons))) {
      polygons.resize(std::size_t(count));
      walk.polygons = std::move(polygons);
    }
  }
  return true;
}

}  // namespace engine::nav::detail
