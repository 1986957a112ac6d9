/*
 * Runs the shooting range's daily cycle: once the stored deadline passes, the map entry reopens,
 * play permission is worked out again and a new deadline is stored. The countdown and the
 * free-play entry are then refreshed each frame, whether or not the day turned over.
 */
#include "game/gameplay/countdowns/CountDownPolyManager.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/countdowns/detail/CountdownClock.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/UIManager.h"

namespace {

using Models::PlayerData;

Views::MapView* Map() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  return ui ? ui->mapView() : nullptr;
}

void Show(engine::Component* element, bool shown) {
  if (element) element->sceneObject().SetActive(shown);
}

void ReopenOnMap(Views::MapView& map) {
  if (engine::ui::Button* entry = map.polygonLevelOpen.get()) entry->setInteractable(true);
  Show(map.PolygonAdIcon.get(), true);
  // Read after the icon was switched on, so this is false when the map has no ad icon, and the
  // free icon then stays hidden here.
  const bool adShown = map.PolygonAdIcon && map.PolygonAdIcon->sceneObject().activeSelf();
  Show(map.PolygonFreeIcon.get(), adShown && PlayerData::ShootingRangeFreeCount() > 0);
  Show(map.PolygonLevelRemainingText.get(), false);
}

}  // namespace

void CountDownPolyManager::OnUpdate() {
  std::optional<std::int64_t> deadline = countdowns::Read(PlayerData::LastPolygonDate());
  if (!deadline) {
    // A first run, or a date that does not read: the range's day ends tonight.
    PlayerData::SetLastPolygonDate(countdowns::EndOfTodayCode());
    deadline = countdowns::Read(PlayerData::LastPolygonDate());
  }
  const std::int64_t now = countdowns::LocalNowTicks();
  // The new deadline is tonight's end, so an absence of several days is made up in one step.
  if (deadline && now > *deadline) {
    if (Views::MapView* map = Map()) ReopenOnMap(*map);
    Managers::GameManager* game = Managers::GameManager::Instance();
    // With PolygonLevelUnlock 5, a LastPlayedLevel of 4 is enough. Without a game manager the
    // stored permission stays as it was.
    if (game) PlayerData::SetCanPlayPolygonLevel(PlayerData::LastPlayedLevel() + 1 >= game->PolygonLevelUnlock);
    PlayerData::SetLastPolygonDate(countdowns::EndOfTodayCode());
    deadline = countdowns::Read(PlayerData::LastPolygonDate());
  }
  if (engine::ui::Text* text = countDownText.get(); text && deadline) text->setText(countdowns::SpanText(*deadline - now));
  // Checked outside the turnover, so free plays gained during the day open the entry too.
  if (PlayerData::ShootingRangeFreeCount() >= 1) {
    if (Views::MapView* map = Map()) {
      Show(map->PolygonFreeIcon.get(), true);
      if (engine::ui::Button* entry = map->polygonLevelOpen.get()) entry->setInteractable(true);
    }
  }
}
