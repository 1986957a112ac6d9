/*
 * Moves the player between two views, third person at a cover and first person through the scope,
 * and between covers. A press read in OnUpdate starts FPSOpen; OpenTps brings the view back and
 * then either calls MoveForwardFront or ends the level. CoverStopAnim stores the run animation,
 * the leaving delay and the camera offset that later calls use, so it has to run at a cover before
 * the rig leaves it. isGunControl gates the scope and lookControl gates the slow turn towards
 * lookTarget. The routines do part of their work at once and the rest after a wait.
 */
#include "game/gameplay/player/PlayerController.h"

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/aim/ZoomControl.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/UIManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/audio/Sound.h"
#include "platform/base/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/ui/PointerRouter.h"

namespace Controller {

engine::Ref<PlayerController> PlayerController::player;

namespace {

constexpr double kScopeFixedStep = 0.02;
constexpr float kCrosshairScopeScale = 1.5f;

void SetSceneFieldOfView() {
  if (Gun* rifle = Gun::gun.get()) rifle->sceneFieldOfView = Gun::kResetFieldOfView;
}

// Looked up afresh on each call and null without a manager or a level, so callers test the result
// and ask again after a wait.
LevelBehaviour* CurrentLevel() {
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  return levels ? levels->CurrentLevel.get() : nullptr;
}

Miscellaneous::Camera::CameraFollow* FollowCamera() { return Miscellaneous::Camera::CameraFollow::cam.get(); }

void SetFollowOffset(engine::Vector3 offset) {
  if (auto* follow = FollowCamera()) follow->Offset = offset;
}

void SetFollowSmoothTime(float seconds) {
  if (auto* follow = FollowCamera()) follow->SmoothTime = seconds;
}

Views::TopBarView* TopBar() {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  return topBar ? topBar->View() : nullptr;
}

void ShowRangeCase(bool shown) {
  Views::TopBarView* topBar = TopBar();
  if (topBar && topBar->polyGonCase) topBar->polyGonCase.SetActive(shown);
}

// The rifle's shots left as the range's bullet read-out counts them.
void ShowRangeBullets() {
  Views::TopBarView* topBar = TopBar();
  engine::ui::Text* text = topBar ? topBar->PolygonBulletIndicator() : nullptr;
  const Gun* rifle = Gun::gun.get();
  if (!text || !rifle) return;
  // Six is taken off the clip and one added when AmmoIn is exactly 1: Clip 10 with AmmoIn 1 shows
  // "x5", and Clip 10 with AmmoIn 0 shows "x4".
  text->setText("x" + std::to_string(rifle->Clip + (rifle->AmmoIn == 1 ? 1 : 0) - 6));
}

// The rig turned about its vertical axis only, towards `point`.
engine::Quaternion FacingOnTheGround(engine::Transform rig, engine::Vector3 point, bool& any) {
  engine::Vector3 along = point - rig.position();
  along.y = 0;
  // A point straight above or below leaves no horizontal direction to look along. `any` is then
  // false and the present rotation comes back, so LookRotation never gets a zero vector.
  any = along.sqrMagnitude() > 1e-12f;
  return any ? engine::Quaternion::LookRotation(along) : rig.rotation();
}

}  // namespace

void PlayerController::OnCreate() {
  if (!_animationController) _animationController = FindComponent<AnimationController>();
  player = this;
  // The reference is taken once, here, so the path holder must have been created before the rig;
  // one created later is not picked up.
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

void PlayerController::OnUpdate() {
  // A press claimed by the interface ends the frame here, which holds back both the tutorial's
  // start action and the turn below.
  if (!TakePress()) return;
  if (isGunControl) {
    if (SniperTutorialBehaviour* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->RaiseStartAction();
  }
  if (lookControl && lookTarget) {
    bool any = false;
    engine::Quaternion facing = FacingOnTheGround(transform(), lookTarget.position(), any);
    if (any) {
      // The turn eases out, since each frame covers a share of the angle that is left: with a
      // frame of 0.02 s the share is 2 * 0.02 = 4 percent, so a 50 degree gap closes by 2 degrees
      // in that frame and by less in the next.
      transform().setRotation(engine::Quaternion::Slerp(transform().rotation(), facing,
                                                        2.0f * float(engine::Time::deltaTime())));
    }
  }
}

bool PlayerController::TakePress() {
  engine::Vector2 at;
  // A touch that began this frame wins over the mouse button, so one frame yields at most one
  // press position.
  if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
    at = engine::Input::GetTouch(0).position;
  } else if (engine::Input::GetMouseButtonDown(0)) {
    at = engine::Input::mousePosition();
  } else {
    // No press is the usual case and must return true, or the rig would turn only in frames with a
    // press.
    return true;
  }
  if (engine::ui::PointerRouter::IsPointerOverWidget(at)) return false;
  engine::ui::PointerRouter* events = engine::ui::PointerRouter::current();
  if (engine::SceneObject selected = events ? events->selectedObject() : engine::SceneObject{}) {
    // A selected widget elsewhere than on the UI layer still keeps the press from the scope.
    return selected.layer() != kUiLayer;
  }
  // A rig without a scope object counts as having its scope down. The test reads the object's own
  // active flag, which FPSOpen sets only after its wait.
  const bool scopeDown = !fpsModObject || !fpsModObject.activeSelf();
  EnemyManager* enemies = EnemyManager::Instance();
  if (isGunControl && scopeDown && enemies && !enemies->enemyList.empty()) StartRoutine(FPSOpen());
  return true;
}

engine::nav::WaypointMover* PlayerController::Mover() const {
  return FindComponent<engine::nav::WaypointMover>();
}

void PlayerController::PlayAnimation(const std::string& state) {
  if (AnimationController* animation = _animationController.get()) animation->ChangeAnimStateString(state);
}

engine::Routine PlayerController::FPSOpen() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui && ui->crossHair) ui->crossHair.transform().setLocalScale(engine::Vector3::one() * kCrosshairScopeScale);
  engine::Time::setFixedDeltaTime(kScopeFixedStep);
  SetFollowOffset(kScopeCameraOffset);
  SetFollowSmoothTime(kCameraSmoothTime);
  // The rig can be destroyed while the routine waits. The reference is tested straight after the
  // wait, before any member is touched.
  const engine::Ref<PlayerController> self(this);
  co_await engine::WaitGameSeconds(kScopeUpSeconds);
  if (!self) co_return;
  if (tpsCharacter) tpsCharacter.SetActive(false);
  if (lookTarget && fpsModObject) {
    engine::RandomNumbers& random = engine::RandomNumbers::Get();
    // The scope opens a few whole units off the target, so the player still has to aim. A draw of
    // 3 across and -2 up looks at the point 3 along world x and 2 below the target; z is not
    // shifted.
    const int across = random.IntBetween(-5, 5);
    const int up = random.IntBetween(-3, 5);
    fpsModObject.transform().LookAt(lookTarget.position() + engine::Vector3(float(across), float(up), 0));
  }
  ShowRangeCase(false);
  ShowCrosshair(true);
  if (fpsModObject) fpsModObject.SetActive(true);
  // The turn in OnUpdate stops here, otherwise the rig would keep rotating towards the wave while
  // the player aims.
  lookControl = false;
  engine::Log::Info({}, "[PlayerController] scope up");
  LevelBehaviour* level = CurrentLevel();
  // Read after the wait, so the outline choice follows the level that is current when the scope is
  // really up.
  if (EnemyManager* enemies = EnemyManager::Instance()) enemies->EnemyOutlineState(!(level && level->isBonus));
  for (EnemyAdvanced* enemy : engine::FindAllOfType<EnemyAdvanced>()) enemy->GunActionChange();
  if (ZoomControl* overlay = ZoomControl::Instance()) overlay->ZoomTransformControl();
}

engine::Routine PlayerController::OpenTps(float time) {
  LevelBehaviour* level = CurrentLevel();
  // Both flags are read before the wait and kept for the rest of the routine, so the steps before
  // and after it treat the level as the same kind.
  const bool range = level && level->LevelType == Models::LevelTypes::Polygon;
  const bool bonus = level && level->isBonus;
  engine::Log::Info({}, "[PlayerController] back to third person");
  engine::Time::setFixedDeltaTime(kScopeFixedStep);
  SetSceneFieldOfView();
  // A bonus level outside the range goes back to the offset that the last cover stored; the other
  // kinds get a fixed offset further down.
  if (bonus && !range) SetFollowOffset(saveCamPos);
  if (!bonus) {
    // Normal speed has to return before the wait below: it counts game time, so a slowed clock
    // would stretch the way back. Bonus levels keep their time scale.
    engine::Time::setTimeScale(1);
    engine::nav::WaypointMover* mover = Mover();
    // Only while the mover's current point is 0, 1 or 2 does the rig face its next waypoint; from
    // 3 on it keeps its rotation.
    if (engine::Transform next = mover && mover->currentPoint() <= 2 ? mover->next() : engine::Transform{}) {
      transform().LookAt(next);
    }
    lookControl = false;
    // On the range gun control stays on, so the next press can raise the scope again without a new
    // cover arrival.
    if (!range) isGunControl = false;
    SetFollowOffset(kThirdPersonCameraOffset);
  }
  if (range) {
    Miscellaneous::Camera::CameraFollow* follow = FollowCamera();
    if (follow) follow->setEnabled(true);
    ShowRangeCase(true);
    // This replaces the third-person offset that a range level without bonus was given just above,
    // so the range block has to come second.
    SetFollowOffset(LevelBehaviour::kRangeCameraOffset);
    if (!Models::PlayerData::DidPolygonOpen()) {
      // With the follow component off, the fixed local position and angles below stay as set
      // instead of being moved by following.
      if (follow) follow->setEnabled(false);
      if (TpsCam) {
        TpsCam.transform().setLocalPosition(kRangeFirstVisitCameraPosition);
        TpsCam.transform().setLocalRotation(engine::Quaternion::Euler(kRangeFirstVisitCameraAngles));
      }
    }
    ShowRangeBullets();
  }
  SetFollowSmoothTime(kCameraSmoothTime);
  const engine::Ref<PlayerController> self(this);
  co_await engine::WaitGameSeconds(time);
  if (!self) co_return;
  ShowScope(false);
  ShowCrosshair(false);
  if (!range) {
    const Gun* rifle = Gun::gun.get();
    const int clip = rifle ? rifle->Clip : 0;
    EnemyManager* enemies = EnemyManager::Instance();
    const int wavesLeft = enemies ? enemies->currentLevel_enemyCounter : 0;
    // A missing rifle counts as an empty clip and a missing enemy manager as no waves left. Clip 3
    // with 2 waves runs on, clip 0 with 2 waves loses, and 0 waves wins whatever the clip holds.
    if (clip > 0 && wavesLeft > 0) {
      MoveForwardFront();
    } else if (LevelBehaviour* current = CurrentLevel()) {
      // A magazine emptied with enemies left loses the level.
      current->LevelCompleteState(wavesLeft <= 0 || clip > 0);
    }
  }
  // Set a second time because the value may have been changed during the wait.
  SetSceneFieldOfView();
}

engine::Routine PlayerController::DeadTps(float t) {
  // Turned off before the wait, so no press can raise the scope while the switch is pending.
  isGunControl = false;
  const engine::Ref<PlayerController> self(this);
  co_await engine::WaitGameSeconds(t);
  if (!self) co_return;
  SetFollowOffset(kThirdPersonCameraOffset);
  ShowScope(false);
}

engine::Routine PlayerController::bonusShowTps(float t) {
  const engine::Ref<PlayerController> self(this);
  co_await engine::WaitGameSeconds(t);
  if (!self) co_return;
  // Unlike in DeadTps, gun control lasts through the wait and ends together with the scope view.
  isGunControl = false;
  ShowCrosshair(false);
  ShowScope(false);
  SetFollowOffset(saveCamPos);
}

void PlayerController::MoveForwardFront() {
  // currentRunAnim and mForwardpauseTime both come from the latest CoverStopAnim, so each cover
  // decides how it is left.
  PlayAnimation(currentRunAnim);
  isGunControl = false;
  engine::nav::WaypointMover* mover = Mover();
  if (mover) {
    // No wait means setting off now: the mover's own Pause(0) would hold it until told to go on.
    if (mForwardpauseTime > 0) {
      mover->Pause(mForwardpauseTime);
    } else {
      mover->StartMove();
    }
  }
  TargetPathChange();
  // The run speed replaces the walking speed that a cover with a pause may have left on the mover.
  if (mover) mover->ChangeSpeed(kRunSpeed);
  engine::Log::Info({}, "[PlayerController] running on to the next cover");
  ShowCrosshair(false);
  if (auto* footsteps = FindComponent<engine::audio::SoundSource>()) footsteps->Play();
}

void PlayerController::CoverStopAnim(float pauseTime, engine::Vector3 camPos, const std::string& stopAnim,
                                     const std::string& runAnim, float /*currentSpeed*/, bool isControl,
                                     float smoothTime, engine::Vector3 fpscamAlign) {
  if (auto* footsteps = FindComponent<engine::audio::SoundSource>()) footsteps->Stop();
  engine::nav::WaypointMover* mover = Mover();
  // The log counts one below the mover's current point: point 3 is logged as waypoint 2. Without a
  // mover it reads -1.
  engine::Log::Info({}, "[PlayerController] at the cover of waypoint " + std::to_string(mover ? mover->currentPoint() - 1 : -1));
  TargetPathChange();
  isGunControl = isControl;
  // Must follow TargetPathChange, whose FirstCoverLook turns lookControl off at wave group 0. In
  // the other order the rig would not follow its target at the first cover.
  lookControl = true;
  // fpscamAlign is added in world axes to the rig's position at arrival; the rig's rotation does
  // not turn it.
  if (fpsModObject) fpsModObject.transform().setPosition(transform().position() + fpscamAlign);
  if (mover) {
    if (pauseTime > 0) {
      mover->Pause(pauseTime);
      mover->ChangeSpeed(kAfterPauseSpeed);
    } else {
      mover->Stop();
    }
  }
  PlayAnimation(stopAnim);
  currentRunAnim = runAnim;
  mForwardpauseTime = smoothTime;
  // Zero is the offset for covers that give none. Lengths under about 0.00001 count as zero, and
  // saveCamPos then keeps the value of an earlier cover.
  SetFollowOffset(engine::Vector3::zero());
  if ((camPos - engine::Vector3::zero()).sqrMagnitude() >= 1e-10f) {
    saveCamPos = camPos;
    SetFollowOffset(camPos);
  }
}

engine::Transform PlayerController::CurrentWaveGroup() {
  Controller::EnemyController* root = Controller::EnemyController::enemy();
  EnemyManager* enemies = EnemyManager::Instance();
  const int group = enemies ? enemies->spawnOpenCounter : 0;
  // Groups are valid from 0 to size - 1: with 3 groups, a counter of 3 gives an empty transform.
  // Callers must therefore test the result before using it.
  if (!root || group < 0 || group >= int(root->enemyPosList.size())) return {};
  engine::SceneObject object = root->enemyPosList[std::size_t(group)];
  return object ? object.transform() : engine::Transform{};
}

void PlayerController::TargetPathChange() {
  lookTarget = CurrentWaveGroup();
  EnemyManager* enemies = EnemyManager::Instance();
  // At group 0 the rig snaps to the target in one step; for later groups only lookTarget changes
  // here and any turning is left to OnUpdate.
  if (enemies && enemies->spawnOpenCounter == 0) FirstCoverLook();
}

void PlayerController::FirstCoverLook() {
  lookControl = false;
  if (lookTarget) transform().LookAt(lookTarget);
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
