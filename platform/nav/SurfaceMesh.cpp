// Building a surface's mesh with Recast: rasterise the level triangles, keep the walkable spans
// the agent fits on, cut them into regions, trace and simplify their outlines, make polygons
// and a height detail, and give the result to Detour. The level is built in square tiles, side
// by side on a few threads, and Detour joins them into one mesh.

#include "platform/nav/detail/SurfaceMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <thread>

namespace engine::nav::detail {
namespace {

// Frees a Recast object when its scope ends, so the early returns of BuildTile leak nothing.
// Copying is off because two owners would free the same object twice. A failed allocation is held
// as null and tests as false.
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

// BuildTile puts this flag on walkable polygons, and both the query filter and the crowd's filter
// ask for it; a polygon without it is passed over by them.
constexpr unsigned short kWalkableFlag = 1;

}  // namespace

namespace {

// Tiles of this many cells a side are built apart, on several threads at once.
constexpr int kTileCells = 128;
// Counts the calling thread too, which builds tiles alongside its helpers.
constexpr int kMostThreads = 8;

// One tile's Detour data (owned until the mesh takes it), or the reason it failed.
struct TileResult {
  // Stays null for a tile without polygons, which Build then leaves out of the mesh.
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  std::string error;
  TileResult() = default;
  // A copy would free the data twice. Build therefore makes its vector of results at full size at
  // once and never grows it.
  TileResult(const TileResult&) = delete;
  TileResult& operator=(const TileResult&) = delete;
  ~TileResult() { dtFree(data); }
};

// The mesh of one tile: the level triangles over it (and over its border, so that its edges
// match its neighbours'), through Recast's steps.
void BuildTile(const LevelGeometry& geometry, const std::vector<int>& triangles, const std::vector<unsigned char>& areas,
               const rcConfig& level, const BuildSettings& settings, int tileX, int tileZ, TileResult& result) {
  rcConfig config = level;
  config.tileSize = kTileCells;
  // Erosion eats the agent's radius in from the edge of the grid, so the border must be wider than
  // that. Build sorts triangles by the same radius + 3; change both together. A radius of 0.5 with
  // cells of 0.2 gives 3 cells, a border of 6 and a grid 140 cells wide.
  config.borderSize = config.walkableRadius + 3;
  config.width = kTileCells + 2 * config.borderSize;
  config.height = kTileCells + 2 * config.borderSize;
  const float tileWidth = float(kTileCells) * config.cs, border = float(config.borderSize) * config.cs;
  // The box is the tile's own square grown by the border on each side; the height range stays that
  // of the whole level. With cells of 0.25 and a border of 6, tile 1 runs from 30.5 to 65.5 past
  // the origin instead of 32 to 64.
  config.bmin[0] = level.bmin[0] + float(tileX) * tileWidth - border;
  config.bmin[2] = level.bmin[2] + float(tileZ) * tileWidth - border;
  config.bmax[0] = level.bmin[0] + float(tileX + 1) * tileWidth + border;
  config.bmax[2] = level.bmin[2] + float(tileZ + 1) * tileWidth + border;

  rcContext context(false);
  Owned<rcHeightfield, rcFreeHeightField> heightfield(rcAllocHeightfield());
  if (!heightfield || !rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin,
                                           config.bmax, config.cs, config.ch)) {
    result.error = "out of memory";
    return;
  }
  // `triangles` holds three vertex indexes per triangle into the level's shared vertices, while
  // `areas` holds one entry per triangle, so its size is the triangle count.
  if (!rcRasterizeTriangles(&context, geometry.vertices.data(), geometry.vertexCount(), triangles.data(), areas.data(),
                            int(areas.size()), *heightfield, config.walkableClimb)) {
    result.error = "its triangles could not be rasterised";
    return;
  }
  // The order matters: the first filter makes low obstacles such as kerbs walkable when they can
  // be climbed from a walkable span, and the next two then take away ledges and places without
  // headroom, including any the first one added.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *heightfield);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *heightfield);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *heightfield);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield,
                                             *compact)) {
    result.error = "out of memory";
    return;
  }
  // Erosion comes first so that what remains is where the agent's centre may stand. The distance
  // field has to exist before the regions, which are grown from it.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea)) {
    result.error = "its walkable area could not be cut into regions";
    return;
  }
  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
    result.error = "the outlines of its walkable area could not be traced";
    return;
  }
  Owned<rcPolyMesh, rcFreePolyMesh> polygons(rcAllocPolyMesh());
  if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
    result.error = "its walkable area could not be made into polygons";
    return;
  }
  // Having no polygons is no failure: the level may be too steep or too tight here. The result
  // keeps null data and an empty error.
  if (polygons->npolys == 0) return;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail)) {
    result.error = "the heights of its polygons could not be sampled";
    return;
  }
  // Recast leaves the flags for the caller to fill, and Detour's filters test flags, so they must
  // be set before the tile data is made.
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
  params.tileX = tileX;
  // Detour's second grid axis is called y but lies along the world's z.
  params.tileY = tileZ;
  // Recast takes the border off the bounds it stores with the outlines and polygons, so these are
  // the tile's own square; the bounds in `config` still include the border and would misplace the
  // tile.
  rcVcopy(params.bmin, polygons->bmin);
  rcVcopy(params.bmax, polygons->bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  // Detour's corner indexes have 16 bits, and it refuses a tile with 65535 corners or more.
  if (!dtCreateNavMeshData(&params, &result.data, &result.size)) {
    result.error = "its polygons are too many for one tile (" + std::to_string(polygons->nverts) +
                   " corners); a larger cell size is needed";
    return;
  }
  result.polygons = polygons->npolys;
}

}  // namespace

// Checks the input, sizes the grid, sorts the triangles by tile, builds the tiles on several
// threads, then joins them on the calling thread and sets up query, crowd and graph. Every null
// return sets `error` first, worded to speak of the surface as "it".
std::unique_ptr<SurfaceMesh> SurfaceMesh::Build(const LevelGeometry& geometry, const BuildSettings& settings,
                                                std::string& error) {
  if (geometry.triangleCount() == 0) {
    error = "there is no level geometry under it";
    return nullptr;
  }
  // Testing for "not above 0" also turns away NaN, which a plain "<= 0" would let through for
  // these three.
  if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || !(settings.agentHeight > 0) ||
      settings.agentRadius < 0 || settings.agentClimb < 0) {
    error = "its cell size, cell height and agent height must be above 0, the agent radius and climb 0 or more";
    return nullptr;
  }
  rcConfig config{};
  config.cs = settings.cellSize;
  config.ch = settings.cellHeight;
  config.walkableSlopeAngle = settings.maxSlope;
  // Rounding goes against the agent, so the mesh doesn't promise room it lacks: with a cell height
  // of 0.3, a height of 2 becomes 7 cells and a climb of 0.5 becomes 1. The radius rounds up as
  // well.
  config.walkableHeight = int(std::ceil(settings.agentHeight / config.ch));
  config.walkableClimb = int(std::floor(settings.agentClimb / config.ch));
  config.walkableRadius = int(std::ceil(settings.agentRadius / config.cs));
  // The longest outline edge is 12 world units, given in cells: 48 at a cell size of 0.25.
  config.maxEdgeLen = int(12.0f / config.cs);
  config.maxSimplificationError = 1.3f;
  // Both areas are in cells. Regions under 64 cells are dropped unless they touch the tile's
  // border, where they may go on in the next tile; those under 400 are merged into a neighbour
  // where possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = 6.0f * config.cs;
  config.detailSampleMaxError = config.ch;
  const float* vertices = geometry.vertices.data();
  const int vertexCount = geometry.vertexCount();
  const int triangleCount = geometry.triangleCount();
  rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
  // Room above the highest floor for the agent's height.
  config.bmax[1] += settings.agentHeight;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  // Multiplying as double keeps a huge grid from overflowing int before it is refused: 50000 x
  // 50000 is 2.5 billion. The limit equals 8000 x 8000 cells. A side of 0 comes from geometry with
  // almost no extent that way.
  if (config.width <= 0 || config.height <= 0 || double(config.width) * config.height > 64e6) {
    error = "its geometry spans " + std::to_string(config.width) + " x " + std::to_string(config.height) +
            " cells; a larger cell size is needed";
    return nullptr;
  }

  // Which triangles lie over which tile (with its border).
  const int tilesX = (config.width + kTileCells - 1) / kTileCells, tilesZ = (config.height + kTileCells - 1) / kTileCells;
  // Both sides were rounded up so that a partly filled last tile counts: 300 cells give (300 +
  // 127) / 128 = 3 tiles.
  const int tileCount = tilesX * tilesZ;
  // Triangles steeper than the slope limit keep 0 here but still go to the tiles, since they must
  // block the way and take up headroom.
  std::vector<unsigned char> walkable(static_cast<std::size_t>(triangleCount), 0);
  {
    rcContext context(false);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, geometry.triangles.data(),
                            triangleCount, walkable.data());
  }
  std::vector<std::vector<int>> tileTriangles(static_cast<std::size_t>(tileCount));
  std::vector<std::vector<unsigned char>> tileAreas(static_cast<std::size_t>(tileCount));
  {
    const float tileWidth = float(kTileCells) * config.cs;
    const float border = float(config.walkableRadius + 3) * config.cs;
    // Clamping is needed because the border reaches past the grid at its outer edges, where the
    // index would be -1 or `count`.
    auto tileOf = [&](float coordinate, float origin, int count) {
      return std::clamp(int(std::floor((coordinate - origin) / tileWidth)), 0, count - 1);
    };
    for (int t = 0; t < triangleCount; ++t) {
      float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
      float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
      for (int k = 0; k < 3; ++k) {
        const float* v = &vertices[3 * geometry.triangles[std::size_t(3 * t + k)]];
        low[0] = std::min(low[0], v[0]);
        low[1] = std::min(low[1], v[2]);
        high[0] = std::max(high[0], v[0]);
        high[1] = std::max(high[1], v[2]);
      }
      // A triangle goes to each tile whose bordered square its bounds touch. With tiles 32 wide
      // and a border of 1.5, one from x = 31 to 40 is widened to 29.5 to 41.5 and lands in tiles 0
      // and 1.
      const int x0 = tileOf(low[0] - border, config.bmin[0], tilesX), x1 = tileOf(high[0] + border, config.bmin[0], tilesX);
      const int z0 = tileOf(low[1] - border, config.bmin[2], tilesZ), z1 = tileOf(high[1] + border, config.bmin[2], tilesZ);
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
          std::vector<int>& list = tileTriangles[std::size_t(z * tilesX + x)];
          // Three indexes and one area are added together; BuildTile relies on the two lists
          // staying in step.
          list.insert(list.end(), geometry.triangles.begin() + 3 * t, geometry.triangles.begin() + 3 * t + 3);
          tileAreas[std::size_t(z * tilesX + x)].push_back(walkable[std::size_t(t)]);
        }
      }
    }
  }

  // The tiles on a few threads; each tile is the same whichever thread builds it.
  std::vector<TileResult> tiles(static_cast<std::size_t>(tileCount));
  // Each index is handed out once, so a thread writes only to its own element of `tiles`, and the
  // other data is only read. That is why no lock is needed.
  std::atomic<int> nextTile{0};
  auto work = [&] {
    for (int index = nextTile++; index < tileCount; index = nextTile++) {
      TileResult& tile = tiles[std::size_t(index)];
      if (tileAreas[std::size_t(index)].empty()) continue;
      // An exception leaving a helper thread would end the whole program, so running out of memory
      // is turned into the tile's error.
      try {
        BuildTile(geometry, tileTriangles[std::size_t(index)], tileAreas[std::size_t(index)], config, settings,
                  index % tilesX, index / tilesX, tile);
      } catch (const std::bad_alloc&) {
        tile.error = "out of memory";
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1. With 16 cores
  // and 5 tiles this gives 5 threads.
  const int threadCount = std::clamp(int(std::thread::hardware_concurrency()), 1, std::min(kMostThreads, tileCount));
  {
    // The helpers are joined when this scope closes, so every tile is finished before the results
    // are read below.
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threadCount; ++i) helpers.emplace_back(work);
    work();
  }
  int polygonCount = 0, mostPolygons = 0;
  // Going in tile order makes the reported error independent of which thread finished first.
  for (const TileResult& tile : tiles) {
    if (!tile.error.empty()) {
      error = tile.error;
      return nullptr;
    }
    polygonCount += tile.polygons;
    mostPolygons = std::max(mostPolygons, tile.polygons);
  }
  if (polygonCount == 0) {
    error = "nothing under it is walkable for its agent settings";
    return nullptr;
  }

  auto surface = std::unique_ptr<SurfaceMesh>(new SurfaceMesh());
  surface->mesh_.reset(dtAllocNavMesh());
  dtNavMeshParams meshParams{};
  rcVcopy(meshParams.orig, config.bmin);
  meshParams.tileWidth = float(kTileCells) * config.cs;
  meshParams.tileHeight = float(kTileCells) * config.cs;
  meshParams.maxTiles = tileCount;
  // Polygon references hold the tile and the polygon in 22 bits.
  const int tileBits = std::bit_width(unsigned(std::max(tileCount - 1, 1)));
  meshParams.maxPolys = 1 << std::max(22 - tileBits, 1);
  if (mostPolygons > meshParams.maxPolys) {
    error = "a tile of it holds " + std::to_string(mostPolygons) + " polygons, more than " +
            std::to_string(meshParams.maxPolys) + "; a larger cell size is needed";
    return nullptr;
  }
  if (!surface->mesh_ || dtStatusFailed(surface->mesh_->init(&meshParams))) {
    error = "out of memory";
    return nullptr;
  }
  for (TileResult& tile : tiles) {
    if (!tile.data) continue;
    // With DT_TILE_FREE_DATA the mesh frees the data, but only once the tile was added. On failure
    // the TileResult still owns it, so the pointer is cleared after success and not before.
    if (dtStatusFailed(surface->mesh_->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      error = "out of memory";
      return nullptr;
    }
    tile.data = nullptr;  // the mesh owns it now
  }
  // Query and crowd keep a pointer to the mesh, so it has to outlive them.
  surface->query_.reset(dtAllocNavMeshQuery());
  surface->crowd_.reset(dtAllocCrowd());
  if (!surface->query_ || dtStatusFailed(surface->query_->init(surface->mesh_.get(), 4096)) || !surface->crowd_ ||
      !surface->crowd_->init(kMaxAgentsPerSurface, kMaxAgentRadius, surface->mesh_.get())) {
    error = "out of memory";
    return nullptr;
  }
  surface->filter_.setIncludeFlags(kWalkableFlag);
  surface->filter_.setExcludeFlags(0);
  // The crowd steers with filters of its own and doesn't see `filter_`, so the flag is set here
  // too.
  surface->crowd_->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
  // Avoidance of middle quality: enough for a few dozen agents in a frame's budget.
  dtObstacleAvoidanceParams avoidance = *surface->crowd_->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  // Writes the changed copy back to slot 0; values not set above keep the crowd's defaults.
  surface->crowd_->setObstacleAvoidanceParams(0, &avoidance);
  surface->climb_ = settings.agentClimb;
  // Comes after the last addTile because the links between neighbouring tiles are made as tiles
  // are added.
  surface->graph_.Build(*surface->mesh_, surface->filter_);
  return surface;
}

// Returns 0 and leaves `onMesh` untouched when no polygon lies in the box. `extents` are half
// sizes. A small box is tried first because it looks at far fewer polygons than a large one.
dtPolyRef SurfaceMesh::Nearest(Vector3 point, const float* extents, Vector3& onMesh) const {
  dtPolyRef ref = 0;
  auto center = ToArray(point);
  float nearest[3];
  // A polygon outside the small box is farther than its half size (over the polygon, the height
  // less the climb, as the query measures): a nearer find in the small box is the answer.
  const float small[3] = {std::min(extents[0], 0.5f), std::min(extents[1], climb_ + 0.5f), std::min(extents[2], 0.5f)};
  // With a climb of 0.4 and extents of 2, 4, 2 the small box is 0.5, 0.9, 0.5 and the reach 0.5.
  // If the height extent is no more than the climb, the reach isn't above 0 and the small search
  // is skipped.
  const float reach = std::min({small[0], small[2], small[1] - climb_});
  bool over = false;
  if (reach > 0 && dtStatusSucceed(query_->findNearestPoly(center.data(), small, &filter_, &ref, nearest, &over)) &&
      ref != 0) {
    const Vector3 offset = point - ToVector(nearest);
    // Over a polygon only height counts: a floor 0.7 below with a climb of 0.4 is 0.3 away.
    const float distance = over ? std::max(std::fabs(offset.y) - climb_, 0.0f) : offset.magnitude();
    if (distance < reach) {
      onMesh = ToVector(nearest);
      return ref;
    }
  }
  // The small search may have left a polygon that was too far to be certain.
  ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(center.data(), extents, &filter_, &ref, nearest)) || ref == 0) return 0;
  onMesh = ToVector(nearest);
  return ref;
}

// Moves a point off the polygon's edge by up to `distance` toward the mean of its corners, which
// lies inside because Detour's polygons are convex. The point comes back unchanged if the
// reference is no longer valid.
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
  // The share is capped at 1: with the middle 2 away, a distance of 0.5 goes a quarter of the way,
  // and 3 stops at the middle instead of passing it.
  auto moved = ToArray(point + toMiddle * (std::min(distance, length) / length));
  float onPolygon[3];
  if (dtStatusFailed(query_->closestPointOnPoly(polygon, moved.data(), onPolygon, nullptr))) return point;
  return ToVector(onPolygon);
}

// Fills `walk` with the polygons to cross and the point where it ends. If the goal can't be
// reached, `partial` is true and the end is the nearest point found around the start. False means
// no path came back at all.
bool SurfaceMesh::WalkToward(dtPolyRef startRef, Vector3 start, dtPolyRef goalRef, Vector3 goal, Walk& walk) const {
  constexpr int kMaxPolygons = 2048;
  std::vector<dtPolyRef> polygons;
  auto from = ToArray(start), to = ToArray(goal);
  auto search = [&] {
    std::unique_ptr<dtPolyRef[]> found(new dtPolyRef[kMaxPolygons]);  // no need to clear it
    bool partial = false;
    const int count = graph_.FindPath(*mesh_, startRef, goalRef, from.data(), to.data(), found.get(), kMaxPolygons, partial);
    polygons.assign(found.get(), found.get() + count);
    return !polygons.empty();
  };
  // A goal in another part of the mesh is never reached: the search would only walk the whole
  // part of the start before giving up, so go straight to the nearest point that can be reached.
  const bool mayReach = graph_.MayConnect(*mesh_, startRef, goalRef);
  if (mayReach) {
    if (!search()) return false;
    if (polygons.back() == goalRef) {
      walk.polygons = std::move(polygons);
      walk.end = goal;
      walk.partial = false;
      return true;
    }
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
  // Without a search result there is nothing to beat, so infinity lets the first polygon looked at
  // win.
  float best = std::numeric_limits<float>::infinity();
  if (mayReach) {
    walk.polygons = polygons;
    if (!nearestOn(polygons.back(), walk.end)) walk.end = start;
    best = (walk.end - goal).sqrMagnitude();
  }
  auto searchInstead = [&] {
    if (!search()) return false;
    walk.polygons = polygons;
    if (!nearestOn(polygons.back(), walk.end)) walk.end = start;
    return true;
  };
  // A way around obstacles may lead farther off than the goal itself: for a goal 10 away the
  // radius is 21. The added 1 keeps it above 0 when start and goal coincide.
  float radius = 2 * Vector3::Distance(start, goal) + 1;
  std::unique_ptr<dtPolyRef[]> reached(new dtPolyRef[kMaxPolygons]);
  const int reachedCount = graph_.FindAround(*mesh_, startRef, from.data(), radius, reached.get(), kMaxPolygons);
  // With `mayReach` the partial result of the first search is already in `walk`; otherwise no
  // search has run yet, so one is made now.
  if (reachedCount < 0) return mayReach || searchInstead();
  dtPolyRef bestRef = 0;
  for (int i = 0; i < reachedCount; ++i) {
    const dtPolyRef ref = reached[std::size_t(i)];
    // The nearest point of a polygon lies within its corners' box on the ground plane: a box no
    // nearer than the best so far holds nothing nearer.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int k = 0; k < poly->vertCount; ++k) {
      const float* corner = &tile->verts[poly->verts[k] * 3];
      low[0] = std::min(low[0], corner[0]);
      high[0] = std::max(high[0], corner[0]);
      low[1] = std::min(low[1], corner[2]);
      high[1] = std::max(high[1], corner[2]);
    }
    const float dx = std::max({low[0] - goal.x, 0.0f, goal.x - high[0]});
    const float dz = std::max({low[1] - goal.z, 0.0f, goal.z - high[1]});
    // Leaving height out can only make the distance smaller, so no nearer point is skipped. With a
    // best of 4 (2 units, squared), a box 3 units away gives 9 and needs no exact test.
    if (dx * dx + dz * dz >= best - 1e-6f) continue;
    Vector3 point;
    if (!nearestOn(ref, point)) continue;
    float distance = (point - goal).sqrMagnitude();
    if (distance < best - 1e-6f) {
      best = distance;
      bestRef = ref;
      walk.end = point;
    }
  }
  if (bestRef) {
    // `reached` is reused for the result, overwriting the list, which the loop has finished with.
    // No start is passed, so this leans on the FindAround call above.
    const int count = graph_.WayTo(*mesh_, bestRef, reached.get(), kMaxPolygons);
    if (count > 0) {
      walk.polygons.assign(reached.get(), reached.get() + count);
      return true;
    }
  }
  return mayReach || searchInstead();
}

// Uses the walk's own end, not the goal once asked for, so the corners of a partial walk stop
// where the mesh can be reached. `walk` must be one that WalkToward filled, as its end belongs to
// its last polygon.
int SurfaceMesh::Corners(Vector3 start, const Walk& walk, float* corners, int maxCorners) const {
  auto from = ToArray(start), to = ToArray(walk.end);
  return graph_.Corners(*mesh_, *query_, from.data(), to.data(), walk.polygons.data(), int(walk.polygons.size()),
                        corners, maxCorners);
}

}  // namespace engine::nav::detail
