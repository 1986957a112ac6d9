#include "game/gameplay/player/PlayerController.h"

#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/UIManager.h"
#include "platform/audio/Sound.h"
#include "platform/engine/Time.h"

namespace Controller {

engine::Ref<PlayerController> PlayerController::player;

namespace {

constexpr double kScopeFixedStep = 0.02;
constexpr float kCrosshairScopeScale = 1.5f;

void SetSceneFieldOfView() {
  if (Gun* rifle = Gun::gun.get()) rifle->sceneFieldOfView = Gun::kResetFieldOfView;
}

bool CurrentLevelIsRange() {
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  return level && level->LevelType == Models::LevelTypes::Polygon;
}

bool CurrentLevelIsBonus() {
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  return level && level->isBonus;
}

}  // namespace

void PlayerController::OnCreate() {
  if (!_animationController) _animationController = FindComponent<AnimationController>();
  player = this;
  paths = PathController::pathController;
  if (auto* source = FindComponent<engine::audio::SoundSource>()) {
    if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->Register(source);
  }
}

void PlayerController::ShowCrosshair(bool shown) {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui && ui->crossHair) ui->crossHair.SetActive(shown);
}

void PlayerController::ShowScope(bool shown) {
  if (fpsModObject) fpsModObject.SetActive(shown);
  if (tpsCharacter) tpsCharacter.SetActive(!shown);
}

engine::Routine PlayerController::FPSOpen() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui && ui->crossHair) ui->crossHair.transform().setLocalScale(engine::Vector3::one() * kCrosshairScopeScale);
  engine::Time::setFixedDeltaTime(kScopeFixedStep);
  co_await engine::WaitGameSeconds(kScopeUpSeconds);
  if (tpsCharacter) tpsCharacter.SetActive(false);
  ShowCrosshair(true);
  if (fpsModObject) fpsModObject.SetActive(true);
  lookControl = false;
}

engine::Routine PlayerController::OpenTps(float time) {
  const bool range = CurrentLevelIsRange();
  engine::Time::setFixedDeltaTime(kScopeFixedStep);
  SetSceneFieldOfView();
  if (!CurrentLevelIsBonus()) {
    engine::Time::setTimeScale(1);
    lookControl = false;
    if (!range) isGunControl = false;
  }
  co_await engine::WaitGameSeconds(time);
  ShowScope(false);
  ShowCrosshair(false);
  SetSceneFieldOfView();
}

engine::Routine PlayerController::DeadTps(float t) {
  isGunControl = false;
  co_await engine::WaitGameSeconds(t);
  ShowScope(false);
}

engine::Routine PlayerController::bonusShowTps(float t) {
  co_await engine::WaitGameSeconds(t);
  isGunControl = false;
  ShowCrosshair(false);
  ShowScope(false);
}

void PlayerController::DeclareFields(engine::FieldList<PlayerController>& fields) {
  fields.Add("isGunControl", &PlayerController::isGunControl)
      .Add("_animationController", &PlayerController::_animationController)
      .Add("currentRunAnim", &PlayerController::currentRunAnim)
      .Add("mForwardpauseTime", &PlayerController::mForwardpauseTime)
      .Add("TpsCam", &PlayerController::TpsCam)
      .Add("tpsCharacter", &PlayerController::tpsCharacter)
      .Add("fpsModObject", &PlayerController::fpsModObject)
      .Add("paths", &PlayerController::paths)
      .Add("lookTarget", &PlayerController::lookTarget)
      .Add("lookControl", &PlayerController::lookControl)
      .Add("saveCamPos", &PlayerController::saveCamPos)
      .Add("enemyBullet", &PlayerController::enemyBullet);
}

}  // namespace Controller
