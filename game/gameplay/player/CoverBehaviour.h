#pragma once
// CoverBehaviour: a cover of the player's path. The path set-up (WPBehaviour) places a copy of a
// template under a waypoint, at coverOffset and coverRot, and puts the copy's eventCover on the
// player's waypoint mover for that waypoint; the level data binds that event to CoverInitiate, so
// the rig's arrival runs PlayerController::CoverStopAnim with this cover's values:
//
//   "eventCover": {"calls": [{"target": "@Cover", "message": "CoverInitiate"}]}
//
// A cover may also carry a trigger: the rig entering it gets gun control, its mover stops and its
// body plays "StopCrawlCover" (PauseEvent). createPos remembers the last copy placed from a
// template; weaponType is level data the game does not read. Main thread only.

#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneEvent.h"
#include "platform/physics/ContactEvents.h"

namespace Controller {
class PlayerController;
}

enum class WeaponType { AssaultRifle = 0, SniperRifle = 1, GrenadeLauncher = 2, MachineGun = 3, CockpitRocket = 4, CockpitMachine = 5, Default = 6 };

template <>
struct engine::EnumNames<WeaponType> {
  static constexpr std::pair<WeaponType, std::string_view> values[] = {
      {WeaponType::AssaultRifle, "AssaultRifle"},   {WeaponType::SniperRifle, "SniperRifle"},
      {WeaponType::GrenadeLauncher, "GrenadeLauncher"}, {WeaponType::MachineGun, "MachineGun"},
      {WeaponType::CockpitRocket, "CockpitRocket"}, {WeaponType::CockpitMachine, "CockpitMachine"},
      {WeaponType::Default, "Default"}};
};

class CoverBehaviour : public engine::Component, public engine::physics::ContactReceiver {
 public:
  static constexpr const char* kTriggerStopState = "StopCrawlCover";

  static void DeclareFields(engine::FieldList<CoverBehaviour>& fields);
  static void DeclareMessages(engine::MessageList& messages) {
    messages.Add("CoverInitiate", &CoverBehaviour::CoverInitiate).Add("PauseEvent", &CoverBehaviour::PauseEvent);
  }

  // The rig arrived: PlayerController::CoverStopAnim with this cover's values. Nothing without a rig.
  void CoverInitiate();
  // The trigger's stop: the rig that entered (`playerControl`) gets gun control, its mover stops
  // and its body plays "StopCrawlCover".
  void PauseEvent();

  engine::Transform createPos;
  WeaponType weaponType = WeaponType::Default;
  engine::Vector3 camPos;
  engine::Vector3 coverOffset;
  engine::Quaternion coverRot;
  std::string stopAnim;
  std::string runAnim;
  float pauseTime = 0;
  bool isControl = false;
  float smoothTime = 0;
  engine::Vector3 fpsCamAlignPos;
  engine::SceneEvent eventCover;
  // The rig on the object tagged "Player", found when the cover is enabled.
  engine::Ref<Controller::PlayerController> playerControl;

 protected:
  void OnEnabled() override;
  void OnEnteredTrigger(const engine::physics::TriggerContact& contact) override;
};

namespace Controller {
class Cover : public CoverBehaviour {
 public:
  static void DeclareFields(engine::FieldList<Cover>& fields) { fields.Base<CoverBehaviour>(); }
};
}  // namespace Controller
