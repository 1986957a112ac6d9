#pragma once
// GunHanddle: holds the rifles of the scope rig and routes the fire command.
//
//   engine::ScopedConnection heard = holder->ShootAction().Connect([this] { OnShot(); });
//   holder->Shoot();   // the current rifle fires (or refuses), then ShootAction is raised
//
// Shoot reaches the current rifle only while the rig has gun control and its scope object is
// active; ShootAction is raised after every command that reached a rifle, also when it refused
// (cooldown, empty chamber, empty magazine). Without a rig nothing happens. When it starts,
// an empty Guns takes every Gun among its children; each gets FPScamera as its camera and that
// camera's field of view as its default, then rifle 0 is switched to. Main thread only.

#include <vector>

#include "game/gameplay/weapon/Gun.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/render/Camera.h"

class GunHanddle : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<GunHanddle>& fields);

  // Raised after each fire command that reached a rifle.
  engine::Sink<void()> ShootAction() { return shootAction_; }

  // While FPScamera is enabled: every rifle is deactivated, and rifle `index`, when there is one,
  // becomes the current rifle and is activated.
  void SwitchGun(int index);
  // The fire command (see above).
  void Shoot();
  // The current rifle's motor holds its breath at `noiseMult`.
  void HoldBreath(int noiseMult);

  engine::Ref<engine::render::Camera> FPScamera;
  std::vector<engine::Ref<Gun>> Guns;
  int GunIndex = 0;
  engine::Ref<Gun> CurrentGun;

 protected:
  void OnStart() override;

 private:
  engine::Signal<void()> shootAction_;
};
