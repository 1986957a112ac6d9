#pragma once
// AsSniperKit: the scene-wide holder of the shot's collaborators: the scene's environment (its wind,
// set by AsSniperManager when it is created) and the action camera created last. Both read none
// once their component is destroyed, and none in another engine.
//
//   if (AsEnvironment* environment = AsSniperKit::Environment()) wind = environment->WindSpeed;
//   if (AsActionCamera* camera = AsSniperKit::ActionCam()) camera->PresetIndex = 2;

class AsActionCamera;
class AsEnvironment;

struct AsSniperKit {
  static AsActionCamera* ActionCam();
  static void ActionCam(AsActionCamera* camera);
  static AsEnvironment* Environment();
  static void Environment(AsEnvironment* environment);
};
