/*
 * Registers one named library whose callback adds the five navigation component types to the list
 * it is handed; a further component type of this library would join the chain there.
 */
#include "platform/nav/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/nav/SplineMover.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"

namespace engine::nav {

void RegisterTypes() {
  RegisterLibrary("platform_nav", [](LibraryTypes& types) {
    types.Component<NavigationSurface>().Component<NavigationAgent>();
    types.Component<WaypointPath>().Component<WaypointMover>().Component<SplineMover>();
  });
}

}  // namespace engine::nav
