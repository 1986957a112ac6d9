#pragma once
// Aiming bones as state: a BoneAim turns one bone of a character towards a weighted set of source
// transforms, and a PoseRig gathers the BoneAims of its character so that a pose solver (a front
// end's) applies them. The rig works from what it gathered at its last build: after its aims or
// their sources change, Build() takes them up again.
//
//   auto* aim = spine.AddComponent<anim::BoneAim>();
//   aim->sources.push_back({playerHead, 1.0f});
//   character.AddComponent<anim::PoseRig>()->Build();
//
// Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace engine::anim {

struct AimSource {
  Transform transform;
  float weight = 1;  // 0 to 1

  static void DeclareFields(FieldList<AimSource>& fields);
};

class BoneAim : public Component {
 public:
  static void DeclareFields(FieldList<BoneAim>& fields);

  Transform bone;  // the bone turned; its own object's transform when none is set
  std::vector<AimSource> sources;
  float weight = 1;  // 0 to 1
};

class PoseRig : public Component {
 public:
  static void DeclareFields(FieldList<PoseRig>& fields);

  // Gathers the BoneAims of this object and its descendants (active or not), with their sources
  // as they stand now.
  void Build();
  // How many builds there were (the first when the rig is created).
  int buildCount() const { return buildCount_; }
  // Each gathered aim with the sources it had at the build.
  struct BuiltAim {
    Ref<BoneAim> aim;
    std::vector<AimSource> sources;
  };
  const std::vector<BuiltAim>& built() const { return built_; }

 protected:
  void OnCreate() override { Build(); }

 private:
  int buildCount_ = 0;
  std::vector<BuiltAim> built_;
};

}  // namespace engine::anim
