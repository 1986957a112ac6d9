#pragma once
// Hit_DoubleShot: a zone that takes part in the double shot. A bullet counts every collider it
// hits that carries one (AsBullet::hitcount); once it has passed two, a zone that allows it shows
// the double-shot effect (AsBulletHiter.h). Its hit allows the effect here and counts as a hit.

#include "game/gameplay/shot/AsBulletHiter.h"

class Hit_DoubleShot : public AsBulletHiter {
 public:
  static void DeclareFields(engine::FieldList<Hit_DoubleShot>& fields) { fields.Base<AsBulletHiter>(); }

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;
};
