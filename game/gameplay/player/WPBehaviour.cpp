/*
 * Dresses the level's path with covers and sends the player's mover along it. ManageWaypoint
 * collects the templates, the mover and the waypoints, then calls CreateCover for each waypoint in
 * order; that places a copy and wires its event through EventsAdd. coverTempList holds the
 * templates still free to draw and coverIniList the placed copies. The mover gets the path last,
 * when covers, events and navigation data are ready.
 */
#include "game/gameplay/player/WPBehaviour.h"

#include <string>

#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/player/PlayerController.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/nav/WaypointPath.h"

void WPBehaviour::ManageWaypoint() {
  for (const engine::Ref<CoverBehaviour>& cover : CoverTemplateList) coverTempList.push_back(cover);
  engine::SceneObject rig = engine::SceneObject::FindByTag(Controller::PlayerController::kPlayerTag);
  // The mover must be known before the covers are made, because EventsAdd drops a cover's event
  // when there is no mover.
  wp_event = rig ? rig.FindComponent<engine::nav::WaypointMover>() : nullptr;
  auto* path = FindComponent<engine::nav::WaypointPath>();
  // Filled before the loop, since CreateCover finds the last waypoint from this list's size.
  waypointList = path ? path->waypoints() : std::vector<engine::Transform>{};
  for (int id = 0; id < int(waypointList.size()); ++id) CreateCover(waypointList[std::size_t(id)], id);

  LevelBehaviour* level = sceneObject().FindComponentInParent<LevelBehaviour>(true);
  if (engine::nav::NavigationSurface* surface = level ? level->navMeshSurfaces.get() : nullptr) {
    // Rebuilt after the covers are placed, so the new data can take them into account, and before
    // SetPath sets the mover going.
    surface->RemoveData();
    surface->Build();
  }
  if (engine::nav::WaypointMover* mover = wp_event.get()) {
    mover->SetPath(path);
  } else {
    engine::Log::Error({}, "[WPBehaviour] " + name() + ": no waypoint mover on the object tagged \"Player\"; the rig stays");
  }
}

void WPBehaviour::CreateCover(engine::Transform wPparent, int wp_id) {
  // With 4 waypoints, ids 0 to 2 draw a template and id 3 takes the dummy; a path of one waypoint
  // gets only the dummy.
  const bool last = wp_id == int(waypointList.size()) - 1;
  std::erase_if(coverTempList, [](const engine::Ref<CoverBehaviour>& cover) { return !cover; });
  if (!last && coverTempList.empty() && !CoverTemplateList.empty()) {
    LevelBehaviour* level = sceneObject().FindComponentInParent<LevelBehaviour>(true);
    engine::Log::Error({}, "[WPBehaviour] " + (level ? level->name() : name()) + ": no cover template left for waypoint " +
                               std::to_string(wp_id) + "; the templates serve again");
    for (const engine::Ref<CoverBehaviour>& cover : CoverTemplateList) {
      if (cover) coverTempList.push_back(cover);
    }
  }
  CoverBehaviour* chosen = nullptr;
  std::size_t drawn = 0;
  if (!last && !coverTempList.empty()) {
    // The result is used as an index, so this relies on the upper bound being exclusive: with 3
    // templates the draw gives 0, 1 or 2.
    drawn = std::size_t(engine::RandomNumbers::Get().IntBetween(0, int(coverTempList.size())));
    chosen = coverTempList[drawn].get();
  } else {
    chosen = dummyCoverTemplate.get();
  }
  if (!chosen) return;
  CoverBehaviour* copy = PlaceCopy(*chosen, wPparent);
  if (!copy) return;
  coverIniList.emplace_back(copy);
  EventsAdd(copy, wp_id);
  // The template leaves the pool only after a copy was placed. `drawn` still points at it because
  // nothing has changed the list since the draw.
  if (chosen != dummyCoverTemplate.get()) coverTempList.erase(coverTempList.begin() + std::ptrdiff_t(drawn));
}

CoverBehaviour* WPBehaviour::PlaceCopy(CoverBehaviour& cover, engine::Transform waypoint) {
  engine::SceneObject copy = engine::Instantiate(cover.sceneObject(), waypoint);
  // Offset and rotation are local to the waypoint, so the cover turns with it.
  copy.transform().setLocalPosition(cover.coverOffset);
  copy.transform().setLocalRotation(cover.coverRot);
  // This is stored on the template, not on the copy, so a template used again remembers its newest
  // copy.
  cover.createPos = copy.transform();
  return copy.FindComponent<CoverBehaviour>();
}

void WPBehaviour::EventsAdd(CoverBehaviour* cover, int id) {
  engine::nav::WaypointMover* mover = wp_event.get();
  if (!mover || !cover || id < 0) return;
  std::vector<engine::SceneEvent>& events = mover->events();
  // The list only grows: id 3 on a list of 2 makes it 4 long, and slot 2 stays an empty event
  // until it is assigned.
  if (int(events.size()) <= id) events.resize(std::size_t(id) + 1);
  events[std::size_t(id)] = cover->eventCover;
}

void WPBehaviour::DeclareFields(engine::FieldList<WPBehaviour>& fields) {
  fields.Add("dummyCoverTemplate", &WPBehaviour::dummyCoverTemplate)
      .Add("CoverTemplateList", &WPBehaviour::CoverTemplateList)
      .Add("coverIniList", &WPBehaviour::coverIniList)
      .Add("coverTempList", &WPBehaviour::coverTempList)
      .Add("wp_event", &WPBehaviour::wp_event)
      .Add("waypointList", &WPBehaviour::waypointList);
}
