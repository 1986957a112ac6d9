/*
 * Draws random children, projects world points to the screen and writes component-tagged log
 * lines. The helpers share no scene state; the one thing kept between calls is the random
 * generator in RandomChild, one per thread. The three log methods differ only in the level they
 * pass to Write.
 */
#include "game/foundation/CorvaneEngineExtensions.h"

#include <random>
#include <string>

#include "game/foundation/Utilities.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"

namespace Utilities {

namespace {

// How far in front of the camera a point in its plane is moved.
constexpr float kInPlaneNudge = 0.01f;

void Write(engine::LogType type, const engine::Component* component, std::string_view message) {
  engine::Log::Write(type, {}, "[" + detail::DescribeComponent(component) + "]: " + std::string(message));
}

}  // namespace

engine::Transform CorvaneEngineExtensions::RandomChild(engine::Transform transform) {
  // The range below runs from 0 to count - 1, so zero children must leave here: the distribution
  // needs its lower bound to be no greater than its upper.
  if (!transform || transform.childCount() == 0) return {};
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, transform.childCount() - 1);
  return transform.GetChild(pick(random));
}

engine::Vector3 CorvaneEngineExtensions::WorldToScreenPointProjected(const engine::render::Camera& camera,
                                                                     engine::Vector3 worldPosition) {
  engine::Transform at = camera.transform();
  const engine::Vector3 forward = at.forward();
  const float depth = engine::Vector3::Dot(forward, worldPosition - at.position());
  if (depth < 0) {
    // Depth is negative here, so this moves the point forward by 1.01 times its distance behind
    // the camera plane: a depth of -2 moves it 2.02 and leaves it 0.02 in front. Its sideways
    // offset is unchanged.
    worldPosition = worldPosition - forward * (depth * 1.01f);
  } else if (depth == 0) {
    // Moving by the depth would leave it in the plane, where the projection is infinite.
    worldPosition = worldPosition + forward * kInPlaneNudge;
  }
  return camera.WorldToScreen(worldPosition);
}

void CorvaneEngineExtensions::Log(const engine::Component* component, std::string_view message) {
  Write(engine::LogType::Info, component, message);
}
void CorvaneEngineExtensions::LogWarning(const engine::Component* component, std::string_view message) {
  Write(engine::LogType::Warning, component, message);
}
void CorvaneEngineExtensions::LogError(const engine::Component* component, std::string_view message) {
  Write(engine::LogType::Error, component, message);
}

}  // namespace Utilities
