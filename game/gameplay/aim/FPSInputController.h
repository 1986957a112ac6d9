#pragma once
// FPSInputController: the scope rig's touch input. Holding the primary pointer while the rifle
// looks at something on layer 3 zooms the scope to the selected weapon's zoom; releasing it fires
// through the holder and zooms back out to 27 degrees over 2 s.
//
// Each frame: the finger's movement ("Mouse X", "Mouse Y") and the player's gun stability go to
// the aiming motor; the crosshair settles toward scale 1 (a 0.5 s linear tween on real time from
// wherever it stands, one live at a time). While held: the zoom tween toward the weapon's field of
// view starts unless one runs, the zoom labels highlight the weapon's zoom and the ring turns to
// −10 × zoom degrees. On release (unless the pointer router has a selected widget, when nothing
// happens): the crosshair grows to 1.5 over 0.3 s, the running zoom tween stops, the zoom-out
// starts, the holder shoots and the zoom labels go back to rest.
//
// The zoom tween runs on game time (it stops while paused, slows in bullet time) and moves the
// current rifle's sceneFieldOfView, which its GUI pass gives the scope camera. A weapon missing
// from the shop, or one whose zoom is not positive, zooms as the default weapon "0"; when that
// has none either the scope does not zoom in. Main thread only.

#include <array>

#include "game/gameplay/aim/FPSController.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "platform/audio/Sound.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/tween/Tween.h"

class FPSInputController : public engine::Component {
 public:
  // Before the aiming motor and the rifle, so both see this frame's finger.
  static constexpr int kExecutionOrder = -10;
  static constexpr int kTargetFrameRate = 60;
  static constexpr float kRestFieldOfView = 27;
  static constexpr float kZoomOutSeconds = 2;
  static constexpr const char* kDefaultWeaponId = "0";

  // What a weapon zoom z does to the scope.
  struct ZoomStep {
    float duration;        // (−16 / z) × 0.1 + 3.5 seconds
    float endFieldOfView;  // 19 for zoom 2, else 27 − (z + 10)
    float ringAngle;       // −10 × z degrees about the view axis
  };
  // For z > 0.
  static ZoomStep ZoomFor(int z);
  // The selected weapon's zoom, the default weapon's when that is missing or not positive; 0 when
  // neither has one.
  static int SelectedZoom();

  static void DeclareFields(engine::FieldList<FPSInputController>& fields);

  // The zoom tween from the rifle's current field of view to `end` over `duration` s of game time
  // (out-quint) unless one runs. Zooming in (start > end) plays the zoom sound unless it plays;
  // while it zooms back to 27 the ring turns back to 0; it stops the sound when it ends. `haptic`
  // does nothing.
  void DoLevelUpAnimation(float duration, float start, float end, bool haptic);

  bool touchHold = false;
  engine::Ref<engine::audio::SoundSource> audiosource;
  engine::Ref<GunHanddle> gunHanddle;
  engine::Ref<FPSController> FPSmotor;
  engine::tween::Tween zoomTween;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void SettleCrosshair();
  void ZoomIn();
  void Release();

  // The crosshair's settling tweens: the one made this frame and the one of the frame before,
  // which moves this frame (a tween first moves in the frame after it was made).
  std::array<engine::tween::Tween, 2> settle_;
};
