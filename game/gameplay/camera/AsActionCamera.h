#pragma once
// AsActionCamera: the bullet-time camera of a shot. The enemy spawners choose its preset
// (PresetIndex) and a dead body gives it the part to look at (ObjectLookAt). Touch is off while
// an action plays (disableTouch); the game manager ends the action and its slow motion at a
// level's end and restart (ClearTarget, ClearTime). The camera made last is the kit's action
// camera (AsSniperKit::ActionCam).
//
//   if (AsActionCamera* camera = AsSniperKit::ActionCam()) camera->PresetIndex = 2;
//
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AsActionCamera : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<AsActionCamera>& fields) {
    fields.Add("PresetIndex", &AsActionCamera::PresetIndex).Add("ObjectLookAt", &AsActionCamera::ObjectLookAt);
  }

  // The preset a shot uses.
  int PresetIndex = 0;
  // An object whose position the camera looks at; none for no such object.
  engine::SceneObject ObjectLookAt;
  // An action plays: touch aims nothing.
  bool disableTouch = false;
  // The time scale the camera steers towards.
  float timeScaleTarget = 1;

  // Ends the action: nothing to look at, touch on again.
  void ClearTarget();
  // Time back to normal: the time scale and its target 1.
  void ClearTime();

 protected:
  void OnCreate() override;
};

// The kit's scene-wide holder.
struct AsSniperKit {
  // The action camera created last in this engine; none once it is destroyed.
  static AsActionCamera* ActionCam();
  static void ActionCam(AsActionCamera* camera);
};
