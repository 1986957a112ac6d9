#pragma once
// WPBehaviour: the player's path set-up, on the level's path object next to its waypoint path.
// At each level initiation ManageWaypoint places a cover copy at every waypoint and hands the
// path to the player's waypoint mover, which starts walking at once:
//
//   if (auto* path = level.FindComponentInChildren<Controller::WPController>()) path->ManageWaypoint();
//
// Every waypoint but the last gets a copy of a template drawn at random from those not used yet
// (each template serves one waypoint per level); the last gets the dummy cover. A path with more
// waypoints than templates uses them again, with an Error line; with no templates at all the
// dummy cover serves. Waypoint i's mover event is cover i's eventCover. Before the mover sets off
// the level's navigation surface is built anew. Main thread only.

#include <vector>

#include "game/gameplay/player/CoverBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/nav/WaypointMover.h"

class WPBehaviour : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<WPBehaviour>& fields);

  // The path set-up (see above).
  void ManageWaypoint();
  // Places the cover of waypoint `wp_id` under `wPparent`.
  void CreateCover(engine::Transform wPparent, int wp_id);
  // The mover's event for waypoint `id` becomes `cover`'s eventCover.
  void EventsAdd(CoverBehaviour* cover, int id);

  engine::Ref<CoverBehaviour> dummyCoverTemplate;
  std::vector<engine::Ref<CoverBehaviour>> CoverTemplateList;
  std::vector<engine::Ref<CoverBehaviour>> coverIniList;
  std::vector<engine::Ref<CoverBehaviour>> coverTempList;
  engine::Ref<engine::nav::WaypointMover> wp_event;
  std::vector<engine::Transform> waypointList;

 private:
  // A copy of `cover` under `waypoint`, at the template's offset and rotation.
  CoverBehaviour* PlaceCopy(CoverBehaviour& cover, engine::Transform waypoint);
};

namespace Controller {
class WPController : public WPBehaviour {
 public:
  static void DeclareFields(engine::FieldList<WPController>& fields) { fields.Base<WPBehaviour>(); }
};
}  // namespace Controller
