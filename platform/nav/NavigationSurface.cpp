/*
 * Turns the solid collision shapes under an object into triangles, has a SurfaceMesh built from
 * them and answers point and path queries on it. Gather chooses the shapes and hands each to the
 * converter for its kind; boxes, spheres and capsules end in AddConvex, which settles the winding,
 * while level meshes keep their own. Build and RemoveData change mesh_ first and tell the
 * navigation world afterwards, because the world places agents by what mesh() then returns.
 * Without a mesh the queries give an empty result.
 */
#include "platform/nav/NavigationSurface.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/nav/detail/NavigationWorld.h"
#include "platform/nav/detail/SurfaceMesh.h"

namespace engine::nav {
namespace {

constexpr int kSlices = 10;
constexpr int kStacks = 3;  // rings per half, the equator's included

// Adds a convex volume's triangles, each turned to face away from `inside`.
void AddConvex(detail::LevelGeometry& geometry, const std::vector<Vector3>& points,
               const std::vector<std::array<int, 3>>& faces, Vector3 inside) {
  // The faces count from 0 within `points`, but the geometry already holds the vertices of earlier
  // shapes, so their number is added to each index.
  int base = geometry.vertexCount();
  for (Vector3 point : points) geometry.AddVertex(point);
  // The binding is a copy, so the swap below leaves the caller's face table unchanged.
  for (auto [a, b, c] : faces) {
    Vector3 normal = Vector3::Cross(points[b] - points[a], points[c] - points[a]);
    Vector3 middle = (points[a] + points[b] + points[c]) / 3.0f;
    // For a box of half size 1 around the origin, face {0, 1, 3} has the normal (0, 0, 4) and its
    // middle at z = -1. The product is -4, so b and c change places and the face looks outward.
    // Working on transformed points makes this hold for mirrored shapes too.
    if (Vector3::Dot(normal, middle - inside) < 0) std::swap(b, c);
    geometry.AddTriangle(base + a, base + b, base + c);
  }
}

void AddBox(detail::LevelGeometry& geometry, const physics::BoxShape& box) {
  Transform transform = box.transform();
  Vector3 half = box.size() * 0.5f;
  std::vector<Vector3> corners;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks the side on one axis: i = 5 (binary 101) is +x, -y, +z. The face table
    // below relies on this numbering.
    Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    corners.push_back(transform.TransformPoint(box.center() + local));
  }
  // Two triangles per side, in the order -z, +z, -y, +y, -x, +x. Their winding is mixed, which
  // AddConvex puts right.
  static const std::vector<std::array<int, 3>> faces = {{0, 1, 3}, {0, 3, 2}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                                        {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 3, 7}, {1, 7, 5}};
  AddConvex(geometry, corners, faces, transform.TransformPoint(box.center()));
}

// A sphere (halfLength 0) or a capsule: two domes of rings apart by 2 * halfLength along `axis`.
void AddRounded(detail::LevelGeometry& geometry, const Transform& transform, Vector3 center, float radius,
                float halfLength, int axis) {
  // Puts `a` on the chosen axis and the others on the next two in turn: with axis 1, a goes to y,
  // b to z and c to x. The axis must be 0, 1 or 2, as it indexes `parts`.
  auto along = [&](float a, float b, float c) {
    Vector3 v;
    float* parts[3] = {&v.x, &v.y, &v.z};
    *parts[axis] = a;
    *parts[(axis + 1) % 3] = b;
    *parts[(axis + 2) % 3] = c;
    return v;
  };
  std::vector<Vector3> points;
  std::vector<std::array<int, 3>> faces;
  // The bottom pole has to be point 0, since `at` counts the ring points from 1.
  points.push_back(transform.TransformPoint(center + along(-halfLength - radius, 0, 0)));
  // Rings from the bottom dome's lowest to the top dome's highest.
  std::vector<std::pair<float, float>> rings;  // (height along the axis, ring radius)
  for (int i = 1; i <= kStacks; ++i) {
    // The angles are -60, -30 and 0 degrees; -90 would be the pole already added. With radius 1
    // the lowest ring sits 0.866 below the dome's centre and is 0.5 wide.
    float angle = -90.0f + 90.0f * float(i) / kStacks;
    rings.push_back({-halfLength + radius * std::sin(angle * Deg2Rad), radius * std::cos(angle * Deg2Rad)});
  }
  for (int i = 0; i < kStacks; ++i) {
    // Runs 0, 30, 60 degrees, so both domes bring an equator and the capsule's straight wall lies
    // between the two. In a sphere the two equators coincide and that wall has no area.
    float angle = 90.0f * float(i) / kStacks;
    rings.push_back({halfLength + radius * std::sin(angle * Deg2Rad), radius * std::cos(angle * Deg2Rad)});
  }
  for (auto [height, ringRadius] : rings) {
    for (int j = 0; j < kSlices; ++j) {
      float angle = 360.0f * float(j) / kSlices * Deg2Rad;
      points.push_back(transform.TransformPoint(center + along(height, ringRadius * std::cos(angle), ringRadius * std::sin(angle))));
    }
  }
  points.push_back(transform.TransformPoint(center + along(halfLength + radius, 0, 0)));
  int ringCount = int(rings.size());
  // The remainder closes the ring: at(0, 10) is at(0, 0), point 1. at(2, 3) is 1 + 20 + 3 = 24.
  auto at = [&](int ring, int slice) { return 1 + ring * kSlices + slice % kSlices; };
  for (int j = 0; j < kSlices; ++j) {
    faces.push_back({0, at(0, j), at(0, j + 1)});
    for (int ring = 0; ring + 1 < ringCount; ++ring) {
      faces.push_back({at(ring, j), at(ring + 1, j), at(ring + 1, j + 1)});
      faces.push_back({at(ring, j), at(ring + 1, j + 1), at(ring, j + 1)});
    }
    // The top pole was added last, after the rings, hence size - 1.
    faces.push_back({int(points.size()) - 1, at(ringCount - 1, j + 1), at(ringCount - 1, j)});
  }
  AddConvex(geometry, points, faces, transform.TransformPoint(center));
}

void AddMesh(detail::LevelGeometry& geometry, const physics::MeshShape& mesh) {
  Transform transform = mesh.transform();
  int base = geometry.vertexCount();
  // Vertices are added even if no triangle uses them, which keeps base + index right for the rest.
  for (Vector3 vertex : mesh.vertices()) geometry.AddVertex(transform.TransformPoint(vertex));
  const std::vector<int>& triangles = mesh.triangles();
  int count = int(mesh.vertices().size());
  // Leftover indices that make no full triangle are ignored: 8 indices give two triangles.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // With the base added, an index out of range could land on another shape's vertex, so the
    // triangle is dropped.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    geometry.AddTriangle(base + a, base + b, base + c);
  }
}

detail::LevelGeometry Gather(SceneObject root) {
  detail::LevelGeometry geometry;
  for (physics::CollisionShape* shape : root.FindComponentsInChildren<physics::CollisionShape>()) {
    if (!shape->enabled() || shape->isTrigger() || shape->isMover()) continue;
    // A shape without a body stays in, as does one on a kinematic body.
    if (physics::PhysicsBody* body = shape->body(); body && !body->isKinematic()) continue;
    if (auto* box = dynamic_cast<physics::BoxShape*>(shape)) {
      AddBox(geometry, *box);
    } else if (auto* sphere = dynamic_cast<physics::SphereShape*>(shape)) {
      AddRounded(geometry, sphere->transform(), sphere->center(), sphere->radius(), 0, 1);
    } else if (auto* capsule = dynamic_cast<physics::CapsuleShape*>(shape)) {
      // The height includes both domes: height 2 and radius 0.5 leave a halfLength of 0.5. A
      // capsule lower than its own width is clamped to 0 and becomes a sphere.
      float halfLength = std::max(capsule->height() * 0.5f - capsule->radius(), 0.0f);
      AddRounded(geometry, capsule->transform(), capsule->center(), capsule->radius(), halfLength, capsule->axis());
    } else if (auto* mesh = dynamic_cast<physics::MeshShape*>(shape)) {
      AddMesh(geometry, *mesh);
    }
  }
  return geometry;
}

}  // namespace

NavigationSurface::NavigationSurface() = default;
NavigationSurface::~NavigationSurface() = default;

void NavigationSurface::OnEnabled() { detail::NavigationWorld::Get().AddSurface(*this); }

void NavigationSurface::OnDisabled() {
  if (auto* world = detail::NavigationWorld::Find()) world->RemoveSurface(*this);
}

void NavigationSurface::OnDestroyed() {
  // Harmless after OnDisabled: a surface already removed has no entry left and no agents.
  if (auto* world = detail::NavigationWorld::Find()) world->RemoveSurface(*this);
}

bool NavigationSurface::Build() {
  std::string error;
  detail::BuildSettings settings{agentRadius_, agentHeight_, agentClimb_, maxSlope_, cellSize_, cellHeight_};
  std::unique_ptr<detail::SurfaceMesh> mesh = detail::SurfaceMesh::Build(Gather(sceneObject()), settings, error);
  // A failed build returns before mesh_ is touched, so agents go on walking on the old mesh.
  if (!mesh) {
    Log::Warning("Navigation", "The navigation surface on " + name() + " was not built: " + error);
    return false;
  }
  // Read before the move below empties mesh_. It tells the world that slots held on this surface
  // belong to the replaced crowd and must not be used with the new one.
  bool hadMesh = mesh_ != nullptr;
  std::unique_ptr<detail::SurfaceMesh> old = std::move(mesh_);
  mesh_ = std::move(mesh);
  if (auto* world = detail::NavigationWorld::Find()) world->SurfaceChanged(*this, hadMesh);
  return true;
}

void NavigationSurface::RemoveData() {
  if (!mesh_) return;
  // mesh_ is null by the time the world hears of it, so its agents are not placed here again but
  // on another surface near them, if there is one.
  std::unique_ptr<detail::SurfaceMesh> old = std::move(mesh_);
  if (auto* world = detail::NavigationWorld::Find()) world->SurfaceChanged(*this, true);
}

bool NavigationSurface::hasData() const { return mesh_ != nullptr; }

std::optional<Vector3> NavigationSurface::NearestPoint(Vector3 point, float maxDistance) const {
  if (!mesh_) return std::nullopt;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  Vector3 onMesh;
  if (!mesh_->Nearest(point, extents, onMesh)) return std::nullopt;
  return onMesh;
}

NavigationPath NavigationSurface::CalculatePath(Vector3 from, Vector3 to) const {
  NavigationPath path;
  if (!mesh_) return path;
  Vector3 start, end;
  // The same reach as for an agent's destination in NavigationWorld::Request.
  dtPolyRef startRef = mesh_->Nearest(from, detail::kDestinationExtents, start);
  dtPolyRef endRef = mesh_->Nearest(to, detail::kDestinationExtents, end);
  if (!startRef || !endRef) return path;
  detail::SurfaceMesh::Walk walk;
  if (!mesh_->WalkToward(startRef, start, endRef, end, walk)) return path;
  constexpr int kMaxCorners = 256;
  float corners[kMaxCorners * 3];
  const int cornerCount = mesh_->Corners(start, walk, corners, kMaxCorners);
  // Corners are copied only past this check, and the status is set last, so the early returns give
  // an Invalid path with no corners.
  if (cornerCount < 0) return path;
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(detail::ToVector(corners + 3 * i));
  path.status = walk.partial ? PathStatus::Partial : PathStatus::Complete;
  return path;
}

void NavigationSurface::DeclareFields(FieldList<NavigationSurface>& fields) {
  fields.Add("agentRadius", &NavigationSurface::agentRadius_);
  fields.Add("agentHeight", &NavigationSurface::agentHeight_);
  fields.Add("agentClimb", &NavigationSurface::agentClimb_);
  fields.Add("maxSlope", &NavigationSurface::maxSlope_);
  fields.Add("cellSize", &NavigationSurface::cellSize_);
  fields.Add("cellHeight", &NavigationSurface::cellHeight_);
}

}  // namespace engine::nav
