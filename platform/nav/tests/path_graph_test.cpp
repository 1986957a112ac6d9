// The flat polygon graph's path search against the mesh query's own, on a level of several tiles
// with obstacles and a walled-in yard that cannot be reached.

#include <gtest/gtest.h>

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/nav/detail/PathGraph.h"
#include "platform/nav/detail/SurfaceMesh.h"
#include "platform/nav/tests/NavScene.h"

namespace engine::nav {
namespace {

// 100 x 100 (three tiles a side at the default cell size) with crates, and a yard walled in on
// every side at one corner.
void BuildTiledLevel(testing::NavScene& scene, std::mt19937& random) {
  scene.AddBox("Floor", {0, -0.5f, 0}, {100, 1, 100});
  std::uniform_real_distribution<float> across(-45, 45), size(1, 4);
  for (int i = 0; i < 40; ++i) scene.AddBox("Crate", {across(random), 1, across(random)}, {size(random), 2, size(random)});
  scene.AddBox("North", {35, 2, 45}, {12, 4, 1});
  scene.AddBox("South", {35, 2, 33}, {12, 4, 1});
  scene.AddBox("West", {29, 2, 39}, {1, 4, 12});
  scene.AddBox("East", {41, 2, 39}, {1, 4, 12});
}

dtPolyRef Place(detail::SurfaceMesh& mesh, float x, float z, Vector3& at) {
  const float extents[3] = {1, 2, 1};
  return mesh.Nearest({x, 0, z}, extents, at);
}

// The level built, with the flat graph of its mesh.
class PathGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTiledLevel(scene, random);
    ASSERT_TRUE(scene.surface->Build());
    graph.Build(mesh().mesh(), mesh().filter());
  }
  detail::SurfaceMesh& mesh() { return *scene.surface->mesh(); }

  testing::NavScene scene;
  std::mt19937 random{5};
  detail::PathGraph graph;
  std::uniform_real_distribution<float> across{-45, 45};
};

TEST_F(PathGraph, FindsTheSamePolygonsAsTheMeshQueryAcrossTiles) {
  detail::SurfaceMesh& mesh = this->mesh();
  auto place = [&](float x, float z, Vector3& at) { return Place(mesh, x, z, at); };
  std::vector<std::pair<Vector3, Vector3>> ends;
  for (int i = 0; i < 150; ++i) ends.push_back({{across(random), 0, across(random)}, {across(random), 0, across(random)}});
  for (int i = 0; i < 5; ++i) ends.push_back({{across(random), 0, across(random)}, {35, 0, 39}});  // into the yard
  int compared = 0, complete = 0, unreached = 0;
  for (auto [from, to] : ends) {
    Vector3 start, end;
    dtPolyRef startRef = place(from.x, from.z, start), endRef = place(to.x, to.z, end);
    if (!startRef || !endRef) continue;
    SCOPED_TRACE(::testing::Message() << "from " << start.x << ", " << start.z << " to " << end.x << ", " << end.z);
    auto a = detail::ToArray(start), b = detail::ToArray(end);
    std::vector<dtPolyRef> expected(2048), found(2048);
    int expectedCount = 0;
    dtStatus status = mesh.query().findPath(startRef, endRef, a.data(), b.data(), &mesh.filter(), expected.data(),
                                            &expectedCount, 2048);
    ASSERT_TRUE(dtStatusSucceed(status));
    bool partial = false;
    int count = graph.FindPath(mesh.mesh(), startRef, endRef, a.data(), b.data(), found.data(), 2048, partial);
    expected.resize(std::size_t(expectedCount));
    found.resize(std::size_t(count));
    EXPECT_EQ(found, expected);
    EXPECT_EQ(partial, (status & DT_PARTIAL_RESULT) != 0);
    EXPECT_EQ(graph.MayConnect(mesh.mesh(), startRef, endRef), !partial);
    ++compared;
    complete += !partial;
    unreached += partial;
  }
  EXPECT_GT(compared, 120);
  EXPECT_GT(complete, 100);
  EXPECT_GE(unreached, 3);
}

// The search around a point that finds the nearest reachable place to an end that can't be
// reached: the same polygons in the same order, and the same way to each, as the mesh query's.
TEST_F(PathGraph, FindsTheSamePolygonsAroundAPointAsTheMeshQuery) {
  detail::SurfaceMesh& mesh = this->mesh();
  struct Case {
    float x, z, radius;
  };
  std::vector<Case> cases = {{0, 0, 5}, {-40, -40, 30}, {35, 39, 200}, {10, -20, 1000}, {44, 44, 12}};
  for (int i = 0; i < 20; ++i) cases.push_back({across(random), across(random), 2 + float(i) * 6});
  constexpr int kMost = 2048;
  int compared = 0;
  for (const Case& c : cases) {
    Vector3 centre;
    const dtPolyRef startRef = Place(mesh, c.x, c.z, centre);
    if (!startRef) continue;
    SCOPED_TRACE(::testing::Message() << "around " << c.x << ", " << c.z << " within " << c.radius);
    auto at = detail::ToArray(centre);
    std::vector<dtPolyRef> expected(kMost), found(kMost);
    int expectedCount = 0;
    ASSERT_TRUE(dtStatusSucceed(mesh.query().findPolysAroundCircle(startRef, at.data(), c.radius, &mesh.filter(),
                                                                   expected.data(), nullptr, nullptr, &expectedCount, kMost)));
    const int count = graph.FindAround(mesh.mesh(), startRef, at.data(), c.radius, found.data(), kMost);
    expected.resize(std::size_t(expectedCount));
    found.resize(std::size_t(std::max(count, 0)));
    ASSERT_EQ(found, expected);
    // The ways to a spread of the polygons reached, the farthest included.
    for (std::size_t i = 0; i < found.size(); i += 1 + found.size() / 12) {
      for (dtPolyRef ref : {found[i], found.back()}) {
        std::vector<dtPolyRef> expectedWay(kMost), way(kMost);
        int expectedLength = 0;
        ASSERT_TRUE(dtStatusSucceed(mesh.query().getPathFromDijkstraSearch(ref, expectedWay.data(), &expectedLength, kMost)));
        expectedWay.resize(std::size_t(expectedLength));
        way.resize(std::size_t(graph.WayTo(mesh.mesh(), ref, way.data(), kMost)));
        EXPECT_EQ(way, expectedWay);
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

// The corners along the ways the surface walks, reached and unreached, from points on the mesh
// and off it: the same points, bit for bit, as the mesh query's own corner search, also when the
// corners run out of room and when a polygon on the way is not linked to the one before it.
TEST_F(PathGraph, FindsTheSameCornersAsTheMeshQuery) {
  detail::SurfaceMesh& mesh = this->mesh();
  std::vector<std::pair<Vector3, Vector3>> ends;
  for (int i = 0; i < 150; ++i) ends.push_back({{across(random), 0, across(random)}, {across(random), 0, across(random)}});
  for (int i = 0; i < 5; ++i) ends.push_back({{across(random), 0, across(random)}, {35, 0, 39}});  // into the yard
  std::uniform_real_distribution<float> aside(-3, 3);
  auto expectSame = [&](const float* from, const float* to, const std::vector<dtPolyRef>& polygons, int most) {
    SCOPED_TRACE(::testing::Message() << polygons.size() << " polygons, room for " << most);
    std::vector<float> expected(std::size_t(most) * 3), found(std::size_t(most) * 3);
    int expectedCount = 0;
    const dtStatus status = mesh.query().findStraightPath(from, to, polygons.data(), int(polygons.size()), expected.data(),
                                                          nullptr, nullptr, &expectedCount, most);
    const int count = graph.Corners(mesh.mesh(), mesh.query(), from, to, polygons.data(), int(polygons.size()),
                                    found.data(), most);
    if (dtStatusFailed(status)) {
      EXPECT_EQ(count, -1);
      return;
    }
    expected.resize(std::size_t(expectedCount) * 3);
    found.resize(std::size_t(std::max(count, 0)) * 3);
    EXPECT_EQ(found, expected);
  };
  int compared = 0, unreached = 0, manyCorners = 0;
  for (auto [from, to] : ends) {
    Vector3 start, end;
    const dtPolyRef startRef = Place(mesh, from.x, from.z, start), endRef = Place(mesh, to.x, to.z, end);
    if (!startRef || !endRef) continue;
    SCOPED_TRACE(::testing::Message() << "from " << start.x << ", " << start.z << " to " << end.x << ", " << end.z);
    detail::SurfaceMesh::Walk walk;
    ASSERT_TRUE(mesh.WalkToward(startRef, start, endRef, end, walk));
    auto a = detail::ToArray(start), b = detail::ToArray(walk.end);
    expectSame(a.data(), b.data(), walk.polygons, 256);
    // Ends off their polygons are first taken to the polygons' edges.
    auto offA = detail::ToArray(start + Vector3{aside(random), 0.5f, aside(random)});
    auto offB = detail::ToArray(end + Vector3{aside(random), -0.5f, aside(random)});
    expectSame(offA.data(), offB.data(), walk.polygons, 256);
    for (int most : {1, 2, 3}) expectSame(a.data(), b.data(), walk.polygons, most);
    if (walk.polygons.size() > 2) {
      std::vector<dtPolyRef> broken = walk.polygons;
      std::swap(broken[1], broken.back());
      expectSame(a.data(), b.data(), broken, 256);
    }
    ++compared;
    unreached += walk.partial;
    std::vector<float> corners(256 * 3);
    manyCorners += graph.Corners(mesh.mesh(), mesh.query(), a.data(), b.data(), walk.polygons.data(),
                                 int(walk.polygons.size()), corners.data(), 256) > 4;
  }
  EXPECT_GT(compared, 120);
  EXPECT_GE(unreached, 3);
  EXPECT_GT(manyCorners, 10);
  // No polygons, and a start not of the mesh.
  const float at[3] = {0, 0, 0};
  const dtPolyRef none[1] = {0};
  expectSame(at, at, {}, 8);
  expectSame(at, at, std::vector<dtPolyRef>(none, none + 1), 8);
}

}  // namespace
}  // namespace engine::nav
