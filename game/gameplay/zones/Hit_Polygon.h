#pragma once
// Hit_Polygon: a target of the shooting range. Its hit blocks touches, draws one row of the range's
// reward table (TargetsManager, each row with chance 1/5), shows the row's image and hit effect and
// turns the target open ("TargetRotateOpenAnim"), taking the rifle from the player:
//   - a coin row shows "+<coins> <COIN>" in the top bar's read-out, adds the coins to the visit
//     and closes with them flying to the range's counter;
//   - the skull row shows "SKULL"; with coins won it opens the skull-reward popup 2 s of real time
//     later (its close shows the range's coin panel again and closes without coins), else it
//     closes without coins at once.
// Closing waits 2 s and shows the read-out; then either the visit is over (six rounds or fewer
// left: the end popup) or the target turns back ("TargetRotateCloseAnim"). The target's animation
// events "AnimShotControlEvent" hand the rifle back: "True" gives control, "False" returns to
// third person, any other text takes control and lifts the blocker.
//
// A reward row without its image or hit effect (the scene's lists shorter than the table) is an
// Error line and that piece is skipped.
//
// Main thread only.

#include <string>

#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"

class Hit_Polygon : public AsBulletHiter {
 public:
  static constexpr const char* kOpenState = "TargetRotateOpenAnim";
  static constexpr const char* kCloseState = "TargetRotateCloseAnim";
  static constexpr const char* kControlEvent = "AnimShotControlEvent";
  static constexpr double kEffectSeconds = 2;
  static constexpr float kSkullPopupRealSeconds = 2;
  static constexpr float kCloseSeconds = 2;
  static constexpr int kFlyingCoins = 10;

  static void DeclareFields(engine::FieldList<Hit_Polygon>& fields);

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;
  // The target's animation event: the rifle's control is (EventText == "True"); "False" returns
  // the rig to third person, any other text lifts the blocker.
  void AnimShotControlEvent(const std::string& EventText);

  // Shows the reward drawn.
  engine::Ref<engine::ui::Image> RewardedImage;
  // The target's animator, taken at start.
  engine::Ref<engine::anim::Animator> rotateAnimator;
  // The scene's player rig, found at start.
  engine::Ref<Controller::PlayerController> _playerController;

 protected:
  void OnStart() override;

 private:
  engine::Routine Close(bool withCoins);
  engine::Routine SkullPopupLater();
  void SetGunControl(bool control);
};
