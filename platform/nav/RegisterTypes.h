#pragma once
// The navigation library's types: surfaces, agents, waypoint paths and movers, spline movers.

namespace engine::nav {
void RegisterTypes();
}
