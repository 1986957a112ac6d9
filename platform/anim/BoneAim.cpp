/*
 * Declares the aiming fields and takes the snapshot of aims that a pose solver reads.
 */
#include "platform/anim/BoneAim.h"

namespace engine::anim {

void AimSource::DeclareFields(FieldList<AimSource>& fields) {
  fields.Add("transform", &AimSource::transform).Add("weight", &AimSource::weight);
}

void BoneAim::DeclareFields(FieldList<BoneAim>& fields) {
  fields.Add("bone", &BoneAim::bone).Add("sources", &BoneAim::sources).Add("weight", &BoneAim::weight);
}

void PoseRig::Build() {
  // Clearing first keeps repeated builds from listing an aim twice, and drops aims that are gone.
  built_.clear();
  for (BoneAim* aim : sceneObject().FindComponentsInChildren<BoneAim>(true)) built_.push_back({aim, aim->sources});
  ++buildCount_;
}

void PoseRig::DeclareFields(FieldList<PoseRig>&) {}

}  // namespace engine::anim
