/*
 * Reads the primary pointer each frame and drives the aiming motor, the crosshair, the zoom and
 * the shot from it. OnUpdate feeds the motor, settles the crosshair, then calls ZoomIn while the
 * pointer is held and Release once it lifts. Both change the field of view through
 * DoLevelUpAnimation, which starts nothing while zoomTween is active; so ZoomIn can be called on
 * every held frame, and Release has to kill the running tween first.
 */
#include "game/gameplay/aim/FPSInputController.h"

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/aim/ZoomControl.h"
#include "game/gameplay/weapon/detail/RifleScreens.h"
#include "game/screens/UIManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PointerRouter.h"

namespace {

constexpr float kSettleScale = 1;
constexpr float kSettleSeconds = 0.5f;
constexpr float kReleaseScale = 1.5f;
constexpr float kReleaseSeconds = 0.3f;
constexpr float kRingSeconds = 1.5f;

engine::SceneObject Crosshair() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  return ui ? ui->crossHair : engine::SceneObject{};
}

engine::SceneObject ZoomRing() {
  ZoomControl* overlay = ZoomControl::Instance();
  return overlay ? overlay->mecanicZoom : engine::SceneObject{};
}

bool RouterHasSelection() {
  engine::ui::PointerRouter* router = engine::ui::PointerRouter::current();
  return router && router->selectedObject();
}

}  // namespace

// z must not be 0, as the duration divides by it. Zoom 8 gives -2 × 0.1 + 3.5 = 3.3 s, 27 - 18 = 9
// degrees and a ring angle of -80. Zoom 2 is set apart because the formula would give 15, not 19.
// Zoom 16 ends at 1 degree, the last positive result.
FPSInputController::ZoomStep FPSInputController::ZoomFor(int z) {
  ZoomStep step;
  step.duration = (-16.0f / float(z)) * 0.1f + 3.5f;
  step.endFieldOfView = z == 2 ? 19.0f : kRestFieldOfView - float(z + 10);
  step.ringAngle = -10.0f * float(z);
  return step;
}

// ZoomIn takes 0 as no zoom, so a negative default is turned into 0 too and does not reach
// ZoomFor.
int FPSInputController::SelectedZoom() {
  int zoom = weapon::SelectedWeaponZoom();
  if (zoom <= 0) zoom = weapon::WeaponZoom(kDefaultWeaponId);
  return zoom > 0 ? zoom : 0;
}

void FPSInputController::DeclareFields(engine::FieldList<FPSInputController>& fields) {
  fields.Add("touchHold", &FPSInputController::touchHold)
      .Add("audiosource", &FPSInputController::audiosource)
      .Add("gunHanddle", &FPSInputController::gunHanddle)
      .Add("FPSmotor", &FPSInputController::FPSmotor);
}

void FPSInputController::OnCreate() {
  FPSmotor = FindComponent<FPSController>();
  gunHanddle = FindComponent<GunHanddle>();
}

void FPSInputController::OnStart() {
  engine::Application::setTargetFrameRate(kTargetFrameRate);
  engine::Input::setMultiTouchEnabled(false);
  audiosource = FindComponent<engine::audio::SoundSource>();
  if (engine::audio::SoundSource* source = audiosource.get()) {
    if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->Register(source);
  }
}

void FPSInputController::OnUpdate() {
  if (FPSController* motor = FPSmotor.get()) {
    motor->mouseDirection = {engine::Input::GetAxis(engine::Input::kPointerAxisX), engine::Input::GetAxis(engine::Input::kPointerAxisY)};
    motor->breathHolderValtarget = Models::PlayerData::GunStability();
  }
  SettleCrosshair();
  const engine::Pointer pointer = engine::Input::primaryPointer();
  if (pointer.held) {
    touchHold = true;
    ZoomIn();
  }
  // touchHold lets a release count once, and only after a frame that saw the pointer held.
  if (touchHold && pointer.released) {
    touchHold = false;
    Release();
  }
}

void FPSInputController::SettleCrosshair() {
  engine::SceneObject crosshair = Crosshair();
  if (!crosshair) return;
  // The tween of the frame before has not moved yet: it moves this frame, from the current scale.
  settle_[0].Kill();
  // Last frame's tween is kept for its one frame of movement. At 60 frames per second that closes
  // a thirtieth of the gap, so 1.5 goes to about 1.483 and the approach to 1 slows as it nears.
  settle_[0] = settle_[1];
  settle_[1] = engine::tween::Scale(crosshair.transform(), kSettleScale, kSettleSeconds)
                   .SetEase(engine::tween::Ease::Linear)
                   .SetUnscaledTime();
}

void FPSInputController::ZoomIn() {
  Gun* rifle = Gun::gun.get();
  if (!rifle || !rifle->IsHuman()) return;
  const int zoom = SelectedZoom();
  if (zoom <= 0) return;
  const ZoomStep step = ZoomFor(zoom);
  // A press during a zoom-out does not cut it short: the zoom-in starts on the first held frame
  // after that tween has ended.
  DoLevelUpAnimation(step.duration, rifle->sceneFieldOfView, step.endFieldOfView, false);
  ZoomControl* overlay = ZoomControl::Instance();
  if (!overlay) return;
  overlay->ZoomXControl(zoom);
  if (overlay->mecanicZoom) engine::tween::Rotate(overlay->mecanicZoom.transform(), {0, 0, step.ringAngle}, kRingSeconds);
}

void FPSInputController::Release() {
  // A selected widget takes the whole release: there is no shot, and a running zoom-in carries on.
  if (RouterHasSelection()) return;
  if (engine::SceneObject crosshair = Crosshair()) {
    engine::tween::Scale(crosshair.transform(), kReleaseScale, kReleaseSeconds).SetEase(engine::tween::Ease::Linear).SetUnscaledTime();
  }
  // Without this the zoom-in would still count as active and the zoom-out below would not start.
  zoomTween.Kill();
  if (Gun* rifle = Gun::gun.get()) DoLevelUpAnimation(kZoomOutSeconds, rifle->sceneFieldOfView, kRestFieldOfView, false);
  if (GunHanddle* holder = gunHanddle.get()) holder->Shoot();
  if (ZoomControl* overlay = ZoomControl::Instance()) overlay->LockTargetAnimation(false);
}

void FPSInputController::DoLevelUpAnimation(float duration, float start, float end, bool haptic) {
  (void)haptic;
  if (zoomTween.IsActive()) return;
  // The callbacks hold references and test them at each call, since the rifle or the sound source
  // may be gone before the tween ends.
  engine::Ref<Gun> rifle = Gun::gun;
  if (!rifle.get()) return;
  engine::Ref<engine::audio::SoundSource> sound = audiosource;
  // The exact comparison holds because Release passes this same constant, while ZoomFor ends at 19
  // or below for a positive zoom.
  const bool zoomingOut = end == kRestFieldOfView;
  zoomTween = engine::tween::To([rifle] { Gun* gun = rifle.get(); return gun ? gun->sceneFieldOfView : kRestFieldOfView; },
                                [rifle](float value) {
                                  if (Gun* gun = rifle.get()) gun->sceneFieldOfView = value;
                                },
                                end, duration)
                  .SetTarget(this)
                  .SetEase(engine::tween::Ease::OutQuint)
                  .OnStart([sound, start, end] {
                    engine::audio::SoundSource* source = sound.get();
                    // Only a shrinking field of view plays the sound: 27 to 9 does, 9 to 27 does
                    // not.
                    if (source && start > end && !source->isPlaying()) source->Play();
                  })
                  .OnUpdate([zoomingOut] {
                    if (!zoomingOut) return;
                    if (engine::SceneObject ring = ZoomRing()) engine::tween::Rotate(ring.transform(), {0, 0, 0}, kRingSeconds);
                  })
                  .OnComplete([this, sound] {
                    try {
                      if (engine::audio::SoundSource* source = sound.get()) source->Stop();
                      zoomTween.Kill();
                    } catch (...) {
                      // The zoom is over whatever happened here.
                    }
                  });
}
