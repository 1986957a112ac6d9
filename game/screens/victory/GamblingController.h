#pragma once
// GamblingController: the victory popup's multiplier bar. A cursor sweeps to and fro over five
// zones (x2, x2.5, x3, x2.5, x2 from left to right) until SpinComplete stops it; the zone under the
// cursor gives rewardCount.
//
//   bar.sceneObject().SetActive(true);
//   bar.Run();                        // lit zones, the cursor at 0 and sweeping
//   bar.SpinComplete();               // stopped: selectRewardCount and rewardCount, the zone lit
//
// The cursor's value runs 0 -> 100 -> 0 ..., one way in speedSpin seconds of real time (the game
// is paused under the popup). A zone's upper bound belongs to the next zone; 100 is the right x2.
// Run also runs once when the bar's object first becomes active, and deactivating the object
// resets the bar. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Selectable.h"

class GamblingController : public engine::Component {
 public:
  enum class Spin { none = 0, x25L = 1, x25R = 2, x2L = 3, x2R = 4, x3 = 5 };

  static void DeclareFields(engine::FieldList<GamblingController>& fields);

  // Without the victory view's showGampling, deactivates the bar; else resets it, lights the
  // zones and starts the sweep from 0.
  void Run();
  // Lit zones in their places at scale 1, the cursor at 0, no pick, rewardCount 2, sweeping.
  void ResetMachine();
  // true: the zones in their colours under rootObject; false: all grey under fakeObject.
  void RewardUIColorControl(bool state);
  // Stops the cursor and picks the zone under it (a value outside 0..100 picks nothing new).
  void SpinComplete();
  // Greys every zone but the picked one, which turns green and pulses (three times for x3).
  void SelectAnimation();

  Spin selectRewardCount = Spin::none;
  engine::SceneObject fakeObject;
  engine::SceneObject rootObject;
  engine::SceneObject x25L_img;
  engine::SceneObject x25R_img;
  engine::SceneObject x2L_img;
  engine::SceneObject x2R_img;
  engine::SceneObject x3_img;
  engine::Ref<engine::ui::Slider> mainCursor;
  bool spinState = true;
  int x2_LbetweenValue = 20;
  int x25_LbetweenValue = 40;
  int x3_betweenValue = 60;
  int x25_RbetweenValue = 80;
  float speedSpin = 2;
  float rewardCount = 2;

 protected:
  void OnStart() override { Run(); }
  void OnDisabled() override { ResetMachine(); }

 private:
  engine::Routine Loop();
  void SetCursor(float value);

  engine::RoutineHandle loop_;
};
