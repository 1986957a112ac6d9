/*
 * Gives a set of rifles one shared camera, keeps one of them active and passes it the fire
 * command. OnStart prepares the rifles and picks the first; from then on Shoot and HoldBreath act
 * on CurrentGun, which SwitchGun sets.
 */
#include "game/gameplay/weapon/GunHanddle.h"

#include "game/gameplay/player/PlayerController.h"

void GunHanddle::OnStart() {
  if (Guns.empty()) {
    for (Gun* rifle : sceneObject().FindComponentsInChildren<Gun>()) Guns.emplace_back(rifle);
  }
  for (const engine::Ref<Gun>& held : Guns) {
    Gun* rifle = held.get();
    engine::render::Camera* camera = FPScamera.get();
    if (!rifle || !camera) continue;
    rifle->NormalCamera = camera;
    // This must come before SwitchGun, whose SetActive calls write fovTemp back to the shared
    // camera.
    rifle->fovTemp = camera->fieldOfView();
  }
  SwitchGun(0);
}

void GunHanddle::SwitchGun(int index) {
  engine::render::Camera* camera = FPScamera.get();
  if (!camera || !camera->isActiveAndEnabled()) return;
  for (const engine::Ref<Gun>& held : Guns) {
    if (Gun* rifle = held.get()) rifle->SetActive(false);
  }
  // With an index out of range all rifles stay off, and GunIndex and CurrentGun keep their old
  // values.
  if (index < 0 || index >= int(Guns.size())) return;
  GunIndex = index;
  CurrentGun = Guns[std::size_t(index)];
  if (Gun* rifle = CurrentGun.get()) rifle->SetActive(true);
}

void GunHanddle::Shoot() {
  Gun* rifle = CurrentGun.get();
  Controller::PlayerController* rig = Controller::PlayerController::player.get();
  if (!rifle || !rig || !rig->isGunControl || !rig->fpsModObject || !rig->fpsModObject.activeInHierarchy()) return;
  rifle->Shoot();
  // Raised after the shot, so the rifle's own handler steps from the state the shot left.
  shootAction_.Emit();
}

void GunHanddle::HoldBreath(int noiseMult) {
  Gun* rifle = CurrentGun.get();
  if (FPSController* motor = rifle ? rifle->FPSmotor.get() : nullptr) motor->breathHolderValtarget = float(noiseMult);
}

void GunHanddle::DeclareFields(engine::FieldList<GunHanddle>& fields) {
  fields.Add("FPScamera", &GunHanddle::FPScamera)
      .Add("Guns", &GunHanddle::Guns)
      .Add("GunIndex", &GunHanddle::GunIndex)
      .Add("CurrentGun", &GunHanddle::CurrentGun);
}
