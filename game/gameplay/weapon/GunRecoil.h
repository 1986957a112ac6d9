#pragma once
// Miscellaneous::Gun::GunRecoil: a recoil effect. Fire() kicks CurrentRecoil by a random amount
// within RecoilKickBack; each physics step the kick eases back toward CurrentRecoil1 and
// RecoilPositionTranform follows it. Nothing in the game fires it.
//
// `recoil` is the recoil created last; before any is created it is a detached instance that no
// scene object holds.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Miscellaneous::Gun {

class GunRecoil : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<GunRecoil>& fields);

  // The recoil created last, or the detached instance.
  static GunRecoil& recoil();

  void Fire();

  engine::Transform RecoilPositionTranform;
  engine::Transform RecoilRotationTranform;
  float PositionDampTime = 0;
  float RotationDampTime = 0;
  float Recoil = 0;
  engine::Vector3 RecoilRotation;
  engine::Vector3 RecoilKickBack;
  engine::Vector3 CurrentRecoil1;
  engine::Vector3 CurrentRecoil;

 protected:
  void OnCreate() override;
  void OnFixedStep() override;
};

}  // namespace Miscellaneous::Gun
