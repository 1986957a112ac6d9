#pragma once
// The navigation surface: a component that builds, at run time, the walkable mesh of the static
// level geometry under its object, on which navigation agents (NavigationAgent.h) walk.
//
//   auto* surface = level.AddComponent<nav::NavigationSurface>();
//   surface->setAgentRadius(0.4f);
//   surface->RemoveData();
//   if (!surface->Build()) ...            // a Warning line says why
//   nav::NavigationPath path = surface->CalculatePath(from, to);
//
// The geometry is every solid collision shape (box, sphere, capsule, level mesh) on the surface's
// object and its active descendants, as the shapes stand when Build runs; triggers, capsule
// movers and shapes of non-kinematic bodies are not level geometry. The agent settings say who
// the mesh is for: it keeps `agentRadius` away from walls, needs `agentHeight` of headroom, climbs
// steps up to `agentClimb` and walks slopes up to `maxSlope` degrees. `cellSize` and `cellHeight`
// are the grid the geometry is sampled on: smaller is finer and slower to build.
//
// A level may hold several surfaces; an agent walks on the one it stands on. Building again while
// agents walk keeps them on the new mesh at their places, going to their destinations. A surface
// that is disabled or destroyed takes its mesh out of use; its agents are then off the mesh.

#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"
#include "platform/nav/NavigationPath.h"

namespace engine::nav {

namespace detail {
class SurfaceMesh;
}

class NavigationSurface final : public Component {
 public:
  NavigationSurface();
  ~NavigationSurface() override;

  float agentRadius() const { return agentRadius_; }
  void setAgentRadius(float radius) { agentRadius_ = radius; }
  float agentHeight() const { return agentHeight_; }
  void setAgentHeight(float height) { agentHeight_ = height; }
  float agentClimb() const { return agentClimb_; }
  void setAgentClimb(float climb) { agentClimb_ = climb; }
  float maxSlope() const { return maxSlope_; }
  void setMaxSlope(float degrees) { maxSlope_ = degrees; }
  float cellSize() const { return cellSize_; }
  void setCellSize(float size) { cellSize_ = size; }
  float cellHeight() const { return cellHeight_; }
  void setCellHeight(float height) { cellHeight_ = height; }

  // Builds the mesh from the geometry as it stands now, replacing the one there was. False (with a
  // Warning line, and the old mesh kept) when there is no geometry or nothing walkable.
  bool Build();
  // Drops the mesh: agents on it are off the mesh until the next Build.
  void RemoveData();
  bool hasData() const;

  // The path from `from` to `to` over this surface's mesh. Each end is taken to the nearest point
  // of the mesh within a few units; a `to` that cannot be reached gives a Partial path to the
  // nearest point that can.
  NavigationPath CalculatePath(Vector3 from, Vector3 to) const;
  // The point of the mesh nearest to `point` within `maxDistance` on each axis, or none.
  std::optional<Vector3> NearestPoint(Vector3 point, float maxDistance = 2) const;

  static void DeclareFields(FieldList<NavigationSurface>& fields);

  // Internal: the mesh and its crowd, for the agents.
  detail::SurfaceMesh* mesh() const { return mesh_.get(); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  float agentRadius_ = 0.5f;
  float agentHeight_ = 2.0f;
  float agentClimb_ = 0.4f;
  float maxSlope_ = 45.0f;
  float cellSize_ = 0.3f;
  float cellHeight_ = 0.2f;
  std::unique_ptr<detail::SurfaceMesh> mesh_;
};

}  // namespace engine::nav
