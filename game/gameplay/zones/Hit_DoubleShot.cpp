/*
 * Allows the double-shot effect on this zone and marks the bullet as having hit, both before the
 * base class handles the hit.
 */
#include "game/gameplay/zones/Hit_DoubleShot.h"

#include "game/gameplay/shot/AsBullet.h"

void Hit_DoubleShot::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  doubleShot = true;
  bullet.isHited = true;
  AsBulletHiter::OnHit(hit, bullet);
}
