/*
 * Turns a bullet that reaches the catcher without touching a target into a miss. The hit marks the
 * bullet and takes the rifle away at once, and a routine then plays the rest in timed steps. That
 * routine asks TargetsManager whether the visit is over and takes one of two paths, writing to the
 * screens through the range helpers. The rig and the range are looked up again after the waits,
 * since either may be gone by then.
 */
#include "game/gameplay/zones/Hit_MissShot.h"

#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "game/gameplay/zones/detail/RangeScreens.h"
#include "platform/engine/Engine.h"

namespace {

constexpr const char* kCoinKey = "COIN";
constexpr engine::Color kMissedColor{1, 0, 0, 1};

// Read at the moment of each call rather than at the hit, so coins taken off during the waits are
// already counted. Without a range the visit counts as 0 coins.
int VisitCoins() {
  TargetsManager* range = TargetsManager::Instance();
  return range ? range->caseCoin : 0;
}

}  // namespace

void Hit_MissShot::OnStart() {
  _playerController = engine::Ref<Controller::PlayerController>(engine::FindFirstOfType<Controller::PlayerController>());
}

void Hit_MissShot::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  // A bullet that has already struck a target is ignored completely, base handling included.
  if (bullet.isHitPolygon) return;
  bullet.isMissed = true;
  if (Controller::PlayerController* rig = _playerController.get()) rig->isGunControl = false;
  StartRoutine(AfterMiss());
  AsBulletHiter::OnHit(hit, bullet);
}

engine::Routine Hit_MissShot::AfterMiss() {
  co_await engine::WaitGameSeconds(kFirstWait);
  const std::string missed = kMissedPrefix + zones::range::Localized(kCoinKey);
  TargetsManager* range = TargetsManager::Instance();
  // Decided 0.8 s after the hit, from the rounds left at that moment.
  if (range && range->CheckClip()) {
    if (Controller::PlayerController* rig = _playerController.get()) rig->StartRoutine(rig->OpenTps(kViewSeconds));
    // The end popup opens 1.6 s after the hit: 0.8 s before the check and 0.8 s here.
    co_await engine::WaitGameSeconds(kEndWait);
    zones::range::OpenEndPopup(VisitCoins());
    zones::range::SetPolygonMoney(VisitCoins());
    zones::range::SetHeadText(missed, kMissedColor);
    zones::range::ShowHeadIndicator();
    if (Controller::PlayerController* rig = _playerController.get()) rig->isGunControl = false;
  } else {
    // On this path the view change starts 1.1 s after the hit (0.8 + 0.3), and the red text comes
    // with the rifle at 1.3 s.
    co_await engine::WaitGameSeconds(kBeforeViewWait);
    if (Controller::PlayerController* rig = _playerController.get()) rig->StartRoutine(rig->OpenTps(kViewSeconds));
    co_await engine::WaitGameSeconds(kAfterViewWait);
    zones::range::SetHeadText(missed, kMissedColor);
    zones::range::SetPolygonMoney(VisitCoins());
    zones::range::ShowHeadIndicator();
    if (Controller::PlayerController* rig = _playerController.get()) rig->isGunControl = true;
  }
}
