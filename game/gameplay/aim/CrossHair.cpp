/*
 * Shows a one-time hint about armored enemies. OnEnabled decides from the saved player flags and
 * the level's enemy list whether the hint is due, records it as shown, and schedules two delayed
 * toggles, one to open and one to close. ToggleCommanderInfo flips commanderIsOpen and runs the
 * matching animations on unscaled time, so they also play while the game is paused. The widgets
 * are optional: each use checks for null first.
 */
#include "game/gameplay/aim/CrossHair.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "platform/engine/DelayedCalls.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

namespace {

constexpr float kQuickFadeSeconds = 0.1f;
constexpr float kPanelSeconds = 0.5f;

bool LevelHoldsArmoredEnemy() {
  EnemyManager* enemies = EnemyManager::Instance();
  if (!enemies) return false;
  for (const engine::SceneObject& enemy : enemies->enemyList) {
    const EnemyAdvanced* behaviour = enemy ? enemy.FindComponent<EnemyAdvanced>() : nullptr;
    if (behaviour && behaviour->IsArmorEnemy) return true;
  }
  return false;
}

}  // namespace

void CrossHair::DeclareFields(engine::FieldList<CrossHair>& fields) {
  fields.Add("ArmorEnemyInfoObject", &CrossHair::ArmorEnemyInfoObject)
      .Add("ScaledEnemyInfoObject", &CrossHair::ScaledEnemyInfoObject)
      .Add("BlackBackgroundImage", &CrossHair::BlackBackgroundImage)
      .Add("commanderIsOpen", &CrossHair::commanderIsOpen);
}

void CrossHair::OnEnabled() {
  using Models::PlayerData;
  const Gun* rifle = Gun::gun.get();
  // A restart of the level where the hint showed, before any shot: show it again.
  if (PlayerData::ArmorEnemyShowLevel() == PlayerData::LastPlayedLevel() && rifle && rifle->Clip == PlayerData::GunAmmo()) {
    // Must come ahead of the check below, which would otherwise return. If the hint showed in
    // level 4 and level 4 starts again with a full clip, the flag is cleared; with a round fired
    // it stays set.
    PlayerData::SetArmorEnemyTutorialShowed(false);
  }
  if (PlayerData::ArmorEnemyTutorialShowed()) return;
  if (!LevelHoldsArmoredEnemy()) return;
  PlayerData::SetArmorEnemyShowLevel(PlayerData::LastPlayedLevel());
  PlayerData::SetArmorEnemyTutorialShowed(true);
  engine::CallLater(*this, kToggleMessage, kOpenAfterSeconds);
  // Both calls send the same toggle, so this one closes the hint only because the first opened it:
  // commanderIsOpen must be false beforehand.
  engine::CallLater(*this, kToggleMessage, kCloseAfterSeconds);
}

void CrossHair::ToggleCommanderInfo() {
  commanderIsOpen = !commanderIsOpen;
  engine::ui::Image* background = BlackBackgroundImage.get();
  if (commanderIsOpen) {
    if (background) engine::tween::Fade(background, 0, kQuickFadeSeconds).SetUnscaledTime();
    if (ArmorEnemyInfoObject) ArmorEnemyInfoObject.SetActive(false);
    if (background) engine::tween::Fade(background, kDimAlpha, kPanelSeconds).SetUnscaledTime();
    if (ScaledEnemyInfoObject) {
      ScaledEnemyInfoObject.transform().setLocalScale({0, 1, 1});
      engine::tween::ScaleX(ScaledEnemyInfoObject.transform(), 1, kPanelSeconds).SetEase(engine::tween::Ease::OutBack).SetUnscaledTime();
    }
    return;
  }
  if (ScaledEnemyInfoObject) {
    engine::tween::ScaleX(ScaledEnemyInfoObject.transform(), 0, kPanelSeconds).SetEase(engine::tween::Ease::InOutCubic).SetUnscaledTime();
  }
  // A copy of the handle for the completion callback, which then needs no access to this
  // component. The callback tests it again because the object can be gone when the fade ends.
  engine::SceneObject info = ArmorEnemyInfoObject;
  if (background) {
    engine::tween::Fade(background, 0, kPanelSeconds).SetUnscaledTime().OnComplete([info]() mutable {
      if (info) info.SetActive(false);
    });
  } else if (info) {
    info.SetActive(false);
  }
}

void CrossHair::CloseCommanderInfo() {
  if (ArmorEnemyInfoObject) ArmorEnemyInfoObject.SetActive(false);
}
