/*
 * Runs a range target from the bullet's hit to the target turning back. OnHit draws one index and
 * uses it for the image, the effect and the prize, then hands over to a routine: Close directly,
 * or SkullPopupLater, whose popup leads to Close. The coins live in TargetsManager, so they add up
 * over several targets. The touch blocker goes up at the hit and comes down through an animation
 * event, before the skull popup or at the end of the visit, so each path has to reach one of
 * these.
 */
#include "game/gameplay/zones/Hit_Polygon.h"

#include <cstddef>

#include "game/foundation/services/CoinManager.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "game/gameplay/zones/detail/RangeScreens.h"
#include "game/screens/UIManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"

namespace {

constexpr const char* kCoinKey = "COIN";
constexpr const char* kSkullKey = "SKULL";
constexpr const char* kGiveControl = "True";
constexpr const char* kBackToThirdPerson = "False";
constexpr float kBackToThirdPersonSeconds = 0.1f;

}  // namespace

void Hit_Polygon::DeclareFields(engine::FieldList<Hit_Polygon>& fields) {
  fields.Base<AsBulletHiter>().Add("RewardedImage", &Hit_Polygon::RewardedImage);
}

// The animator sits on a parent of the hit collider. Its control event is bound here through a
// lifetime guard, because the handler uses this target.
void Hit_Polygon::OnStart() {
  rotateAnimator = engine::Ref<engine::anim::Animator>(sceneObject().FindComponentInParent<engine::anim::Animator>());
  if (engine::anim::Animator* animator = rotateAnimator.get()) {
    animator->SetEventHandler(kControlEvent, lifetime().Guard([this](const engine::anim::AnimationEvent& event) {
      AnimShotControlEvent(event.stringParameter);
    }));
  }
  _playerController = engine::Ref<Controller::PlayerController>(engine::FindFirstOfType<Controller::PlayerController>());
}

void Hit_Polygon::SetGunControl(bool control) {
  if (Controller::PlayerController* rig = _playerController.get()) rig->isGunControl = control;
}

void Hit_Polygon::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  // Set before the base handling and before the bullet can count as a miss: the catcher behind the
  // target skips a bullet with isHitPolygon.
  bullet.isMissed = false;
  bullet.isHitPolygon = true;
  zones::range::ShowBlocker(true);
  AddAudio(hit.point, 0);

  TargetsManager* range = TargetsManager::Instance();
  // One index from 0 to 4 serves all three lists, so image, effect and prize belong to the same
  // row. Each list is checked for its own length, as the scene may fill them unequally.
  const int index = engine::RandomNumbers::Get().IntBetween(0, 5);
  if (range && std::size_t(index) < range->rewardImages.size()) {
    if (engine::ui::Image* image = RewardedImage.get()) image->setSprite(range->rewardImages[std::size_t(index)]);
  } else {
    engine::Log::Error({}, "[Hit_Polygon] no reward image for row " + std::to_string(index));
  }
  if (range && std::size_t(index) < range->FXList.size() && range->FXList[std::size_t(index)]) {
    engine::SceneObject effect = engine::Instantiate(range->FXList[std::size_t(index)], hit.point, engine::Quaternion());
    // The effect removes itself 2 s after the hit, so the target need not keep track of it.
    engine::SceneObject::Destroy(effect, kEffectSeconds);
  } else {
    engine::Log::Error({}, "[Hit_Polygon] no hit effect for row " + std::to_string(index));
  }
  if (engine::anim::Animator* animator = rotateAnimator.get()) animator->Play(kOpenState);
  SetGunControl(false);

  if (range && std::size_t(index) < range->TargetList.size()) {
    const Targets& row = range->TargetList[std::size_t(index)];
    if (row.skull) {
      zones::range::SetHeadText(zones::range::Localized(kSkullKey));
      // The skull popup makes sense only with something won. With caseCoin at 0 the target goes
      // straight to closing.
      if (range->caseCoin != 0) {
        StartRoutine(SkullPopupLater());
      } else {
        StartRoutine(Close(false));
      }
    } else {
      zones::range::SetHeadText("+" + std::to_string(row.Coin) + " " + zones::range::Localized(kCoinKey));
      // Added at the hit, not at the close, so the total is right before the coins fly. Drawing
      // row 2 with 250 coins won shows "+750" and raises caseCoin to 1000.
      range->caseCoin += row.Coin;
      StartRoutine(Close(true));
    }
  }
  AsBulletHiter::OnHit(hit, bullet);
}

// The wait runs on real time, so a changed time scale does not stretch it. The blocker is lifted
// first because the player has to touch the popup.
engine::Routine Hit_Polygon::SkullPopupLater() {
  co_await engine::WaitRealSeconds(kSkullPopupRealSeconds);
  zones::range::ShowBlocker(false);
  Managers::UIManager* screens = engine::FindFirstOfType<Managers::UIManager>();
  if (!screens) co_return;
  // Opening the popup hides the range's coin panel, so its close shows the panel again. The
  // blocker returns for the closing wait, and the guard covers a target that is gone before the
  // popup closes.
  screens->PolygonSkullRewardPopupOpen(lifetime().Guard([this] {
    zones::range::ShowCase(true);
    StartRoutine(Close(false));
    zones::range::ShowBlocker(true);
  }));
}

engine::Routine Hit_Polygon::Close(bool withCoins) {
  co_await engine::WaitGameSeconds(kCloseSeconds);
  zones::range::ShowHeadIndicator();
  TargetsManager* range = TargetsManager::Instance();
  // Read after the wait, so a change to the visit's coins in the meantime reaches both the counter
  // and the end popup.
  const int coins = range ? range->caseCoin : 0;
  if (withCoins) {
    if (CoinManager* flights = CoinManager::Instance()) {
      flights->Animate(zones::range::HeadTextPosition(), kFlyingCoins, CoinManager::MoneyImage::coin);
    }
    zones::range::SetPolygonMoney(coins);
  }
  if (range && range->CheckClip()) {
    // The end popup needs touches, so the blocker is lifted before it opens. Control is taken once
    // more because an animation event may have given it back during the wait.
    zones::range::ShowBlocker(false);
    zones::range::ShowCase(false);
    zones::range::OpenEndPopup(coins);
    SetGunControl(false);
  } else if (engine::anim::Animator* animator = rotateAnimator.get()) {
    animator->Play(kCloseState);
  }
}

// Sent by the turning animation. "True" gives the rifle back and lifts the blocker; "False" starts
// the return to third person and leaves the blocker as it is.
void Hit_Polygon::AnimShotControlEvent(const std::string& EventText) {
  SetGunControl(EventText == kGiveControl);
  if (EventText == kBackToThirdPerson) {
    if (Controller::PlayerController* rig = _playerController.get()) {
      rig->StartRoutine(rig->OpenTps(kBackToThirdPersonSeconds));
    }
    return;
  }
  zones::range::ShowBlocker(false);
}
