/*
 * Drives the aiming chain with simulated touches and checks what comes out at its far ends: the
 * field of view, the zoom labels and ring, the pivot, the haptics, the shots and the
 * armoured-enemy hint. The fixture builds a small game scene with the scope switched off, fills in
 * its fields, wakes it and runs one frame, so every test begins after the start calls. A test then
 * sets a touch, which has no effect until a frame runs, and reads the components afterwards.
 * Frames last one fixed step, and the expected numbers depend on that. Rows of a table often share
 * one scene, so state can carry from row to row.
 */
#include "game/gameplay/aim/FPSInputController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/aim/CrossHair.h"
#include "game/gameplay/aim/FPSController.h"
#include "game/gameplay/aim/ZoomControl.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "platform/audio/Sound.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/DelayedCalls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using Models::PlayerData;

// Both the length of a test frame and the engine's fixed step, so a frame carries one step of the
// aiming motor. Changing it shifts the expected values worked out per frame, such as the 4%
// crosshair step (0.02 / 0.5).
constexpr double kFrame = 0.02;
// Compared with whole log messages by equality, so any change to the wording in the log makes the
// haptic count drop to zero.
constexpr const char* kLightHaptic = "Haptics.play(LightImpact)";

// A rifle that records the fire commands that reach it and fires nothing.
class RecordingRifle : public Gun {
 public:
  // Counts fire commands, which lets a test tell one shot from none and from a repeat on later
  // frames.
  int shots = 0;
  void Shoot() override { ++shots; }
};

// Returned as the base record, so the code that reads the zoom has to find out for itself whether
// the item is a weapon.
std::shared_ptr<Models::ItemData> Weapon(int zoom) {
  auto weapon = std::make_shared<Models::WeaponItem>();
  weapon->zoomValue = zoom;
  return weapon;
}

// The game scene's screen manager with the top bar and a crosshair, a shop of two weapons ("0"
// zooms 4, "7" zooms 8; "7" selected), the zoom overlay with six labels and a ring, and the
// player rig with gun control: its scope object carries the camera, the holder, the aiming motor,
// the input and a recording rifle whose shot point looks down +z at a target on layer 3.
class AimTest : public ::testing::Test {
 protected:
  // The player record is filled before any scene object exists, because components may read it as
  // they wake. The level 4 and the 6 rounds are also the values that the hint table further down
  // is built on.
  AimTest() : engine_(gameplay_testing::ShippedContent()) {
    engine::Time::setFixedDeltaTime(kFrame);
    PlayerData::SetLastPlayedLevel(4);
    PlayerData::SetGunAmmo(6);
    PlayerData::SetSelectedGun("7");
    SceneObject game = SceneObject::Create("Game");
    ui_ = game.AddComponent<Managers::UIManager>();
    module_ = game.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"TopBar"});
    SceneObject overlay = SceneObject::Create("Fade");
    fade_ = overlay.AddComponent<engine::ui::WidgetGroup>();
    fade_->setAlpha(0);
    ui_->_fade = fade_;
    crosshair_ = SceneObject::Create("CrossHair");
    ui_->crossHair = crosshair_;
    // Comes after the module's screens, the fade group and the crosshair are in place, so that the
    // manager is set up with all of them.
    ui_->InitializeUi();
    router_ = game.AddComponent<engine::ui::PointerRouter>();

    auto* shop = Managers::ShopManager::Instance();
    // The shop is reached through a shared instance, so it is emptied first and holds exactly the
    // two weapons added here.
    shop->shopEntries.clear();
    for (auto [id, zoom] : {std::pair{"0", 4}, std::pair{"7", 8}}) {
      Models::ShopItemModel entry;
      entry.item = engine::AssetRef<Models::ItemData>(Weapon(zoom));
      shop->shopEntries[id] = entry;
    }

    SceneObject zoomOverlay = SceneObject::Create("ZoomOverlay");
    zoom_ = zoomOverlay.AddComponent<ZoomControl>();
    // The order of creation matters: the index in zooms is what ChosenLabel returns, with 0 to 5
    // standing for zooms 2, 4, 6, 8, 12 and 16.
    for (int label = 0; label < 6; ++label) {
      SceneObject text = SceneObject::Create("Zoom label " + std::to_string(label));
      text.transform().SetParent(zoomOverlay.transform());
      zoom_->zooms.push_back(text.AddComponent<engine::ui::Text>());
    }
    ring_ = SceneObject::Create("Ring");
    ring_.AddComponent<engine::ui::RectTransform>();
    ring_.transform().SetParent(zoomOverlay.transform());
    zoom_->mecanicZoom = ring_;
    zoom_->LockTargetAnimation(false);  // the labels at rest
    EXPECT_EQ(ZoomControl::Instance(), zoom_);

    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    player_ = rig.AddComponent<Controller::PlayerController>();
    scope_ = SceneObject::Create("Scope");
    scope_.SetActive(false);  // its fields are set before it wakes, as an object file does
    scope_.transform().SetParent(rig.transform());
    player_->fpsModObject = scope_;
    player_->isGunControl = true;
    pivot_ = SceneObject::Create("Pivot");
    pivot_.transform().SetParent(scope_.transform());
    SceneObject view = SceneObject::Create("Scope camera");
    view.transform().SetParent(pivot_.transform());
    camera_ = view.AddComponent<engine::render::Camera>();
    camera_->setFieldOfView(60);
    holder_ = scope_.AddComponent<GunHanddle>();
    holder_->FPScamera = camera_;
    motor_ = scope_.AddComponent<FPSController>();
    motor_->FPSmain = pivot_;
    sound_ = scope_.AddComponent<engine::audio::SoundSource>();
    // The clip lasts 5 s, longer than the 3.3 s zoom of weapon "7". When the sound is found silent
    // about 4.4 s into a hold, it was therefore stopped and did not just run out.
    sound_->setClip(std::make_shared<engine::audio::SoundClip>(5.0f, "Zoom"));
    input_ = scope_.AddComponent<FPSInputController>();
    SceneObject gun = SceneObject::Create("Rifle");
    gun.transform().SetParent(scope_.transform());
    rifle_ = gun.AddComponent<RecordingRifle>();
    SceneObject point = SceneObject::Create("Shot point");
    point.transform().SetParent(gun.transform());
    rifle_->shotPoint = point;
    // Wakes the holder, the motor, the input and the rifle together, now that the camera, the
    // pivot and the shot point they work with are assigned.
    scope_.SetActive(true);

    target_ = SceneObject::Create("Target");
    // Layer 3 is what lets a held touch start the zoom. The box stands 50 units down +z, straight
    // ahead of the shot point at the origin.
    target_.setLayer(3);
    target_.transform().setPosition({0, 0, 50});
    target_.AddComponent<engine::physics::BoxShape>();
    engine::Input::setMultiTouchEnabled(true);
    engine_.RunFrame(kFrame);  // the starts
  }

  // Replaces the whole touch list with one finger of id 0. Tests set it once and then run many
  // frames, relying on the finger staying down until an Ended touch is sent.
  void Touch(Vector2 at, TouchPhase phase, Vector2 delta = {}) { engine_.input().SetTouches({{0, at, delta, phase}}); }
  void Frame() { engine_.RunFrame(kFrame); }
  void Run(double seconds) { engine_.RunFor(seconds, kFrame); }
  // Reads the rifle's value, which the zoom tween drives; the camera's own field of view follows
  // it.
  float FieldOfView() const { return rifle_->sceneFieldOfView; }
  Models::TopBarModel& TopBar() { return *module_->Get<ViewModels::TopBarViewModel>()->Model; }
  // How far the ring has turned clockwise, in degrees (0 to 180).
  float RingTurn() const {
    // Euler angles come back between 0 and 360, so a clockwise turn of 80 degrees reads as z = 280
    // and gives 360 - 280 = 80. A turn of 10 degrees the other way gives -10, so a check for a
    // positive result also checks the direction.
    float z = ring_.transform().eulerAngles().z;
    return z > 180 ? 360 - z : -z;
  }
  int LightHaptics() const {
    int count = 0;
    // Goes through everything logged since the fixture was made, so a test with several cases has
    // to compare the counts before and after.
    for (const std::string& message : log_.messages()) count += message == kLightHaptic;
    return count;
  }
  // The label chosen (green, size 30), or -1; every other must be at rest.
  int ChosenLabel() const {
    int chosen = -1;
    for (std::size_t label = 0; label < zoom_->zooms.size(); ++label) {
      const engine::ui::Text* text = zoom_->zooms[label].get();
      // Colour and size must both match. A label with only one of the two chosen values falls
      // through to the failure below, which is recorded without ending the loop.
      if (text->color() == ZoomControl::kChosenColor && text->fontSize() == ZoomControl::kChosenFontSize) {
        chosen = int(label);
      } else if (text->color() != ZoomControl::kRestColor || text->fontSize() != ZoomControl::kRestFontSize) {
        ADD_FAILURE() << "label " << label << " is neither chosen nor at rest";
      }
    }
    return chosen;
  }

  // Declared ahead of the engine so that it is constructed first and destroyed last. The log
  // capture follows the engine but still precedes the constructor body, so it also hears what the
  // scene setup logs.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::LogCapture log_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  engine::ui::WidgetGroup* fade_ = nullptr;
  engine::ui::PointerRouter* router_ = nullptr;
  SceneObject crosshair_;
  ZoomControl* zoom_ = nullptr;
  SceneObject ring_;
  Controller::PlayerController* player_ = nullptr;
  SceneObject scope_;
  SceneObject pivot_;
  engine::render::Camera* camera_ = nullptr;
  GunHanddle* holder_ = nullptr;
  FPSController* motor_ = nullptr;
  engine::audio::SoundSource* sound_ = nullptr;
  FPSInputController* input_ = nullptr;
  RecordingRifle* rifle_ = nullptr;
  SceneObject target_;
};

TEST(AimZoom, EachWeaponZoomGivesItsDurationFieldOfViewRingAngleAndLabel) {
  struct Case {
    int zoom;
    float duration, endFieldOfView, ringAngle;
    int label;
  };
  // The numbers follow a pattern. The duration is 3.5 - 1.6 / zoom, for example 3.5 - 0.2 = 3.3
  // for zoom 8, and the ring turns -10 degrees per zoom step. The final field of view is 17 - zoom
  // from zoom 4 upwards, while zoom 2 has its own value of 19.
  const Case cases[] = {
      {2, 2.7f, 19, -20, 0},      {4, 3.1f, 13, -40, 1},      {6, 3.23333f, 11, -60, 2}, {8, 3.3f, 9, -80, 3},
      {12, 3.36667f, 5, -120, 4}, {16, 3.4f, 1, -160, 5},     {10, 3.34f, 7, -100, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    FPSInputController::ZoomStep step = FPSInputController::ZoomFor(c.zoom);
    // The tolerance covers thirds written with five decimals, such as 3.23333.
    EXPECT_NEAR(step.duration, c.duration, 1e-4);
    EXPECT_FLOAT_EQ(step.endFieldOfView, c.endFieldOfView);
    EXPECT_FLOAT_EQ(step.ringAngle, c.ringAngle);
  }
}

TEST_F(AimTest, ZoomLabelsHighlightTheWeaponZoomAndRestAfterwards) {
  const std::pair<int, int> cases[] = {{2, 0}, {4, 1}, {6, 2}, {8, 3}, {12, 4}, {16, 5}};
  for (auto [zoom, label] : cases) {
    SCOPED_TRACE(zoom);
    // Labels are not reset between the cases. As ChosenLabel fails on a label that is neither
    // chosen nor at rest, each pass also proves that the choice before it was put back.
    zoom_->ZoomXControl(zoom);
    EXPECT_EQ(ChosenLabel(), label);
  }
  zoom_->ZoomXControl(10);  // no label of its own: the last choice stays
  EXPECT_EQ(ChosenLabel(), 5);
  // Locking on leaves the labels alone; only the call with false puts them at rest.
  zoom_->LockTargetAnimation(true);
  EXPECT_EQ(ChosenLabel(), 5);
  zoom_->LockTargetAnimation(false);
  EXPECT_EQ(ChosenLabel(), -1);
}

TEST_F(AimTest, AMissingOrZoomlessWeaponZoomsAsTheDefaultWeapon) {
  struct Case {
    const char* name;
    const char* selected;
    int selectedZoom;  // 0: "7" not in the shop; -1: "7" is no weapon
    bool defaultInShop;
    int expected;
  };
  // The shop holds "7" and, where asked for, the default "0". Selecting "9" therefore finds
  // nothing, and a zoom of zero or below counts the same as no weapon at all. The result is 0 only
  // when the default is absent too.
  const Case cases[] = {
      {"the selected weapon", "7", 8, true, 8},
      {"not in the shop", "9", 8, true, 4},
      {"zoom 0", "7", 0, true, 4},
      {"a negative zoom", "7", -2, true, 4},
      {"no weapon record", "7", -100, true, 4},
      {"neither has a zoom", "9", 8, false, 0},
  };
  auto* shop = Managers::ShopManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shop->shopEntries.clear();
    Models::ShopItemModel selected;
    // The value -100 makes a plain ItemData, which is not a WeaponItem. Every other value, zero
    // and negatives included, becomes the zoom of a real weapon.
    selected.item = engine::AssetRef<Models::ItemData>(c.selectedZoom == -100 ? std::make_shared<Models::ItemData>() : Weapon(c.selectedZoom));
    shop->shopEntries["7"] = selected;
    if (c.defaultInShop) {
      Models::ShopItemModel fallback;
      fallback.item = engine::AssetRef<Models::ItemData>(Weapon(4));
      shop->shopEntries["0"] = fallback;
    }
    PlayerData::SetSelectedGun(c.selected);
    EXPECT_EQ(FPSInputController::SelectedZoom(), c.expected);
  }

  // With no zoom at all a held touch leaves the scope as it is, and the release still fires.
  Touch({540, 960}, TouchPhase::Began);
  // The last row of the table is still in force: "9" is selected and the shop has no "0", so the
  // selected zoom is 0. A row added after it would change what this part tests.
  Run(1);
  EXPECT_FLOAT_EQ(FieldOfView(), 27);
  EXPECT_FALSE(input_->zoomTween.IsActive());
  Touch({540, 960}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(rifle_->shots, 1);
}

TEST_F(AimTest, HoldingWithNothingOnLayerThreeNeitherZoomsNorFiresUntilRelease) {
  // Removed at once and not at the end of a frame, so the first held frame already has nothing to
  // aim at.
  SceneObject::DestroyNow(target_);
  Touch({540, 960}, TouchPhase::Began);
  Run(2);
  // The hold is recorded whether or not there is a target. Only the zoom and its labels depend on
  // one.
  EXPECT_TRUE(input_->touchHold);
  EXPECT_FLOAT_EQ(FieldOfView(), 27);
  EXPECT_EQ(ChosenLabel(), -1);
  EXPECT_EQ(rifle_->shots, 0);
  Touch({540, 960}, TouchPhase::Ended);
  Frame();
  EXPECT_FALSE(input_->touchHold);
  EXPECT_EQ(rifle_->shots, 1);
}

// The test scene of the whole road: the scope zooms to the weapon's field of view as the finger
// holds on the target, the pivot follows the drag, the release fires once and the scope zooms
// back to 27 over 2 s of game time.
TEST_F(AimTest, HoldDragAndReleaseZoomsAimsFiresOnceAndZoomsBack) {
  const FPSInputController::ZoomStep step = FPSInputController::ZoomFor(8);
  Touch({540, 960}, TouchPhase::Began);
  Frame();
  EXPECT_TRUE(input_->touchHold);
  EXPECT_TRUE(input_->zoomTween.IsActive());
  EXPECT_FLOAT_EQ(FieldOfView(), 27);  // the tween first moves next frame
  Frame();
  EXPECT_TRUE(sound_->isPlaying());
  EXPECT_EQ(ChosenLabel(), 3);
  Run(1);
  // The tween is made in the first frame and has then run 0.02 + 1 = 1.02 s of its 3.3 s. OutQuint
  // gives 1 - (1 - 0.309)^5, about 0.843, so the field of view is near 27 - 18 × 0.843 = 11.8.
  const float after = 27 + (step.endFieldOfView - 27) * engine::tween::Evaluate(engine::tween::Ease::OutQuint, float((1 + kFrame) / step.duration));
  EXPECT_NEAR(FieldOfView(), after, 0.05);
  EXPECT_NEAR(camera_->fieldOfView(), FieldOfView(), 1e-4);  // the rifle's GUI pass
  EXPECT_GT(RingTurn(), 0);  // on its way to -80 degrees

  // A drag to the right turns the pivot about the up axis.
  Touch({600, 960}, TouchPhase::Moved, {60, 0});
  Frame();
  EXPECT_GT(motor_->rotationXtemp, 0);
  const float yaw = pivot_.transform().localEulerAngles().y;
  EXPECT_GT(yaw, 0);
  // A turn to the left would read as an angle just under 360, so the upper bound is what rules it
  // out.
  EXPECT_LT(yaw, 90);

  // Runs the full duration again on top of the second already spent, so the zoom, the ring and the
  // sound have all come to their end.
  Run(step.duration);
  EXPECT_FLOAT_EQ(FieldOfView(), step.endFieldOfView);
  EXPECT_NEAR(RingTurn(), 80, 0.5);
  EXPECT_FALSE(sound_->isPlaying());
  EXPECT_EQ(rifle_->shots, 0);

  Touch({600, 960}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(rifle_->shots, 1);
  // The labels go to rest in the frame of the release, although the field of view still needs 2 s
  // to return.
  EXPECT_EQ(ChosenLabel(), -1);
  Run(1);
  EXPECT_GT(FieldOfView(), step.endFieldOfView);
  EXPECT_LT(FieldOfView(), 27);
  // Brings the time since the release past the 2 s of the zoom-out, after the check halfway
  // through it.
  Run(1.05);
  EXPECT_FLOAT_EQ(FieldOfView(), 27);
  Run(1.5);  // the last of the ring's turns back
  EXPECT_NEAR(RingTurn(), 0, 0.01);
  EXPECT_EQ(rifle_->shots, 1);
}

TEST_F(AimTest, AReleaseOverASelectedWidgetFiresNothingAndLeavesTheZoom) {
  Touch({540, 960}, TouchPhase::Began);
  // Longer than the 3.3 s zoom, so the field of view rests at 9 before the release. The assertion
  // stops the test otherwise, as the later comparison with 9 would then mean nothing.
  Run(4);
  ASSERT_FLOAT_EQ(FieldOfView(), 9);
  router_->SetSelectedObject(SceneObject::Create("Button"));
  Touch({540, 960}, TouchPhase::Ended);
  Frame();
  // The hold ends even though the release does nothing else, which is why the next touch can begin
  // normally.
  EXPECT_FALSE(input_->touchHold);
  // Outlasts the 2 s zoom-out, so a zoom-out that did start would be seen in the field of view.
  Run(3);
  EXPECT_EQ(rifle_->shots, 0);
  EXPECT_FLOAT_EQ(FieldOfView(), 9);

  router_->SetSelectedObject({});
  Touch({540, 960}, TouchPhase::Began);
  Frame();
  Touch({540, 960}, TouchPhase::Ended);
  Frame();
  // With the selection cleared the same gesture fires, and the count of one belongs to this
  // release alone.
  EXPECT_EQ(rifle_->shots, 1);
}

TEST_F(AimTest, ATouchDuringTheZoomOutZoomsInOnlyOnceItEnded) {
  Touch({540, 960}, TouchPhase::Began);
  Run(4);
  Touch({540, 960}, TouchPhase::Ended);
  Frame();
  Run(0.5);
  Touch({540, 960}, TouchPhase::Began);
  float last = FieldOfView();
  // Still zooming out while held, until the 2 s are over.
  for (int frame = 0; frame < 70; ++frame) {
    Frame();
    // The field of view may only grow or stay equal while the scope opens. A single drop would
    // mean that the new zoom-in had started on top of the running zoom-out.
    EXPECT_GE(FieldOfView(), last) << "frame " << frame;
    last = FieldOfView();
  }
  EXPECT_FLOAT_EQ(FieldOfView(), 27);
  // No new touch-down is sent here. The finger that has been down all along starts the zoom-in
  // once the way is free.
  Run(0.5);
  EXPECT_LT(FieldOfView(), 27);
  // The second touch is never released, so the one shot is from the first.
  EXPECT_EQ(rifle_->shots, 1);
}

TEST_F(AimTest, TheZoomStandsStillWhilePausedAndSlowsInBulletTime) {
  const float duration = FPSInputController::ZoomFor(8).duration;
  Touch({540, 960}, TouchPhase::Began);
  Frame();
  // The tween is made in the frame before and first moves here, so exactly 0.5 s of it has passed
  // when the value is read.
  Run(0.5);
  const float atHalfSecond = FieldOfView();
  engine::Time::setTimeScale(0);
  Run(1);
  EXPECT_FLOAT_EQ(FieldOfView(), atHalfSecond);
  engine::Time::setTimeScale(0.1);
  Run(1);  // 0.1 s of game time
  // 0.5 s before the pause and 0.1 s of slowed time make 0.6 s of 3.3 s, with nothing added by the
  // pause. OutQuint at 0.182 is about 0.633, which puts the field of view near 15.6.
  const float expected = 27 + (9 - 27) * engine::tween::Evaluate(engine::tween::Ease::OutQuint, float(0.6 / duration));
  EXPECT_NEAR(FieldOfView(), expected, 0.05);
  EXPECT_GT(atHalfSecond, FieldOfView());
}

TEST_F(AimTest, TheCrosshairSettlesFromWhereItStandsWithOneLiveTweenOfItsKind) {
  crosshair_.transform().setLocalScale(engine::Vector3::one() * 1.5f);
  // The start frame made the first settling tween; each frame it moves, the next one is made.
  const int frames = 10;
  for (int frame = 0; frame < frames; ++frame) Frame();
  // Each frame a fresh 0.5 s tween from the current scale: 4% of the gap on each 0.02 s frame.
  EXPECT_NEAR(crosshair_.transform().localScale().x, 1 + 0.5 * std::pow(0.96, frames), 1e-4);
  Run(10);
  // Each new tween has to replace the one before it. Left to overlap, one 0.5 s tween per frame
  // would keep about 25 alive at a time.
  EXPECT_LE(engine::tween::activeCount(), 2);
  EXPECT_NEAR(crosshair_.transform().localScale().x, 1, 1e-3);
}

TEST_F(AimTest, HoldingKeepsTheTweenCountFlat) {
  Touch({540, 960}, TouchPhase::Began);
  Run(10);
  // Taken after 10 s, when the 3.3 s zoom is long over. The 2500 frames that follow would show
  // even a slow build-up of tweens.
  const int settled = engine::tween::activeCount();
  Run(50);
  EXPECT_EQ(engine::tween::activeCount(), settled);
}

// The aiming step over pointer paths: each row is one frame's pointer; the motor's limits are
// yaw [-20, 20] and pitch [-60, 60], sensitivity 15 with the axes at 0.1 per pixel.
TEST_F(AimTest, TheAimFollowsTheDragOutsideTheDeadZoneWithinTheLimits) {
  // Narrows the yaw so that a single drag reaches the limit.
  motor_->minimumX = -20;
  motor_->maximumX = 20;
  struct Step {
    const char* name;
    Vector2 at;
    Vector2 delta;
    TouchPhase phase;
    float stunY;  // set before the frame
    float rotationXtemp, rotationX, rotationYtemp, rotationY;
    bool left, right;
  };
  const float k = 0.6f;  // Speed 30 × fixed step 0.02
  // The rows form one path, and each starts from the angles the row before left. In the third, 4
  // pixels × 0.1 × 15 give 6 degrees, of which rotationX shows 6 × 0.4 = 2.4. In the fourth, 100
  // pixels ask for 150 more and stop at 20. In the last, the pitch stops at -60 and the kick lifts
  // rotationYtemp to -22.
  const Step steps[] = {
      {"touch-down", {500, 900}, {}, TouchPhase::Began, 0, 0, 0, 0, 0, false, false},
      {"inside the dead zone", {508, 909}, {8, 9}, TouchPhase::Moved, 0, 0, 0, 0, 0, false, false},
      {"out of it, to the right", {520, 900}, {4, 0}, TouchPhase::Moved, 0, 6, 6 * (1 - k), 0, 0, false, false},
      {"against the yaw limit", {620, 900}, {100, 0}, TouchPhase::Moved, 0, 20, 20, 0, 0, false, false},
      {"down against the kick", {620, 500}, {0, -400}, TouchPhase::Moved, 40, 20, 20, -60 + 38, -60, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    motor_->stunY = s.stunY;
    Touch(s.at, s.phase, s.delta);
    Frame();
    EXPECT_NEAR(motor_->rotationXtemp, s.rotationXtemp, 1e-3);
    EXPECT_NEAR(motor_->rotationX, s.rotationX, 1e-3);
    EXPECT_NEAR(motor_->rotationYtemp, s.rotationYtemp, 1e-3);
    EXPECT_NEAR(motor_->rotationY, s.rotationY, 1e-3);
    EXPECT_EQ(TopBar().LeftTouchLine.Value(), s.left);
    EXPECT_EQ(TopBar().RightTouchLine.Value(), s.right);
  }
  // These keep the touch-down point throughout the drag, since the dead zone is measured from
  // there.
  EXPECT_EQ(motor_->horizontal, 500);
  EXPECT_EQ(motor_->vertical, 900);
  // No finger position in the path comes near a screen edge, so neither touch line lights up and
  // the haptic stays silent.
  EXPECT_EQ(LightHaptics(), 0);
}

TEST_F(AimTest, AFingerAtAScreenEdgeTurnsThePivotSlowlyWithTheHapticEachFrame) {
  engine::Application::setScreenSize(1080, 1920);
  motor_->minimumX = -30;
  motor_->maximumX = 30;
  struct Case {
    const char* name;
    float x;
    bool left;
    float yawSign;
  };
  const Case cases[] = {{"left edge", 60, true, -1}, {"right edge", 1080 - 60, false, +1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each edge starts from a straight pivot, so the sign of the turn comes from this case alone.
    pivot_.transform().setLocalRotation(engine::Quaternion::identity());
    const int haptics = LightHaptics();
    Touch({540, 960}, TouchPhase::Began);
    Frame();
    Touch({c.x, 960}, TouchPhase::Moved, {c.x - 540, 0});
    Frame();
    for (int frame = 0; frame < 4; ++frame) Frame();  // held still at the edge
    EXPECT_EQ(TopBar().LeftTouchLine.Value(), c.left);
    EXPECT_EQ(TopBar().RightTouchLine.Value(), !c.left);
    // The touch-down in the middle gives none. The move to the edge gives one and the four still
    // frames give one each, which makes 5.
    EXPECT_EQ(LightHaptics() - haptics, 5);
    EXPECT_FLOAT_EQ(motor_->breathHolderValtarget, 0);
    const engine::Quaternion turned = pivot_.transform().localRotation();
    EXPECT_GT(turned.y * c.yawSign, 0);
    // A small turn to the left reads just below 360 and one to the right just above 0, so each is
    // compared with its own end of the circle. Both must stay within 30 degrees.
    EXPECT_LT(std::abs(pivot_.transform().localEulerAngles().y - (c.left ? 360 : 0)), 30);
    // The aim restarts from the pivot's quaternion components, read as degrees.
    EXPECT_FLOAT_EQ(motor_->rotationX, turned.y);
    EXPECT_FLOAT_EQ(motor_->rotationXtemp, turned.y);
    EXPECT_FLOAT_EQ(motor_->rotationY, turned.x);
    // Lifts the finger so that the next edge begins with a touch-down of its own.
    Touch({c.x, 960}, TouchPhase::Ended);
    Frame();
  }
}

TEST(AimClampAngle, WrapsOnceEachWayThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // A single turn of 360 is added below -360 or taken off above 360, whatever the limits are, and
  // the clamp comes last. So -400 becomes -40 and fits within 60, while -800 becomes -440 and is
  // cut to -360. 90 is not wrapped, only cut to 60.
  const Case cases[] = {
      {10, -60, 60, 10}, {-370, -360, 360, -10}, {370, -360, 360, 10}, {-800, -360, 360, -360},
      {800, -360, 360, 360}, {90, -60, 60, 60}, {-400, -60, 60, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

TEST_F(AimTest, TheCameraBobsByWalkingSpeedAndTheAimResetsWhenDisabled) {
  auto* mover = scope_.AddComponent<engine::physics::CapsuleMover>();
  auto* motor = scope_.AddComponent<CharacterMotor>();
  motor->setEnabled(false);  // the test moves the capsule itself
  motor_->motor = motor;
  // The bob's target after one step from rest at fixed time t, per band: (0.2 sin(5ft) m, 0.3 cos(10ft) m).
  struct Band {
    const char* name;
    float speed;
    float f, m;
  };
  const Band bands[] = {{"standing", 1, 0, 1}, {"walking", 5, 1, 1}, {"running", 7, 1.8f, 2}};
  engine::Transform view = camera_->transform();
  for (const Band& band : bands) {
    SCOPED_TRACE(band.name);
    // One step covers only part of the way from where the camera stands, so each band has to start
    // from the rest position.
    view.setLocalPosition(motor_->localCameraPositionTemp);
    // Moving speed × 0.02 in one 0.02 s step makes the capsule report that speed, for example 0.1
    // units for speed 5.
    mover->Move({band.speed * float(kFrame), 0, 0});
    ASSERT_NEAR(mover->velocity().x, band.speed, 1e-3);
    Frame();
    // Read after the frame, so it is the time that the motor used in its step.
    const float t = float(engine::Time::fixedTime());
    engine::Vector3 bob{0.2f * std::sin(band.f * t * 5) * band.m, 0.3f * std::cos(band.f * t * 10) * band.m, 0};
    // One step closes 6% of the gap. Standing has f = 0, so the target is (0, 0.3) at any time and
    // the camera rises by 0.018.
    engine::Vector3 expected = motor_->localCameraPositionTemp + bob * 0.06f;
    EXPECT_NEAR(view.localPosition().x, expected.x, 1e-3);
    EXPECT_NEAR(view.localPosition().y, expected.y, 1e-3);
  }

  motor_->rotationX = motor_->rotationY = motor_->rotationXtemp = motor_->rotationYtemp = 12;
  motor_->originalRotation = engine::Quaternion::Euler(0, 40, 0);
  pivot_.transform().setRotation(engine::Quaternion::Euler(0, 40, 0));
  // The reset happens inside this call, and no frame runs before the checks. The pivot is compared
  // with the scope because it goes back to the scope's rotation.
  motor_->setEnabled(false);
  EXPECT_EQ(motor_->rotationX, 0);
  EXPECT_EQ(motor_->rotationYtemp, 0);
  EXPECT_EQ(motor_->originalRotation, engine::Quaternion::identity());
  EXPECT_EQ(motor_->mouseDirection, Vector2{});
  EXPECT_NEAR(engine::Quaternion::Angle(pivot_.transform().rotation(), scope_.transform().rotation()), 0, 1e-3);
}

TEST_F(AimTest, TheRingTakesItsSizeFromTheStoredZoomType) {
  auto* ring = ring_.FindComponent<engine::ui::RectTransform>();
  struct Case {
    const char* zoomType;
    Vector2 size, position;
  };
  // Odd values that no zoom type sets, so the first row can show that the ring was left alone.
  ring->setSizeDelta({1, 1});
  ring->setAnchoredPosition({5, 5});
  // Case matters: "default" changes nothing, while "Default" sets the full size. An unknown type
  // keeps what the ring already has, so "other" expects the values of the row above it and the
  // order of the rows counts.
  const Case cases[] = {
      {"default", {1, 1}, {5, 5}},  // the player record's default matches none of the three
      {"oldType", {950, 950}, {0, 20}},
      {"newType", {850, 850}, {0, 30}},
      {"Default", {1000, 1000}, {0, 0}},
      {"other", {1000, 1000}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoomType);
    PlayerData::SetZoomType(c.zoomType);
    zoom_->ZoomTransformControl();
    EXPECT_EQ(ring->sizeDelta(), c.size);
    EXPECT_EQ(ring->anchoredPosition(), c.position);
  }
  // A plain scene object has a transform but no RectTransform, and the call must report that and
  // carry on.
  zoom_->mecanicZoom = SceneObject::Create("Ring without a rectangle");
  PlayerData::SetZoomType("oldType");
  zoom_->ZoomTransformControl();
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "<ZoomTransformControl> the zoom ring has no rectangle to size"));

  // The scope's opening sizes the ring.
  zoom_->mecanicZoom = ring_;
  PlayerData::SetZoomType("newType");
  player_->StartRoutine(player_->FPSOpen());
  Run(0.3);
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(ring->sizeDelta(), (Vector2{850, 850}));
}

TEST_F(AimTest, DisablingTheOverlayDuringAPopupStopsOnlyItsOwnTweens) {
  Touch({540, 960}, TouchPhase::Began);
  Run(0.5);
  // Without a running ring tween here, finding none after the overlay is switched off would prove
  // nothing.
  ASSERT_TRUE(engine::tween::IsTweening(ring_));
  bool faded = false;
  ui_->activePopups.push_back(typeid(int));
  ui_->FadeIn({}, [&] { faded = true; }, 0.5f);
  Frame();
  zoom_->sceneObject().SetActive(false);
  // Checked without running a frame: the ring's tween and the labels are dealt with inside
  // SetActive. The input's zoom tween and the fade belong to others and must live on.
  EXPECT_FALSE(engine::tween::IsTweening(ring_));
  EXPECT_EQ(ChosenLabel(), -1);
  EXPECT_TRUE(input_->zoomTween.IsActive());
  engine::Time::setTimeScale(0);  // the game is paused; the fade runs on real time
  Run(1);
  EXPECT_TRUE(faded);
  EXPECT_FLOAT_EQ(fade_->alpha(), 1);
}

// The armoured-enemy hint on enabling, as a table over the player record, the rifle's magazine
// and the enemies of the level.
TEST_F(AimTest, TheArmoredEnemyHintShowsOnceInTheFirstLevelHoldingOneAndAgainOnARestart) {
  struct Case {
    const char* name;
    int showLevel;
    bool showed;
    int clip;
    bool armored;
    bool shown;
    bool showedAfter;
    int showLevelAfter;
  };
  // The level is 4 and the player's magazine holds 6.
  const Case cases[] = {
      {"the first level holding one", 0, false, 6, true, true, true, 4},
      {"no armoured enemy", 0, false, 6, false, false, false, 0},
      {"a restart with a full magazine", 4, true, 6, true, true, true, 4},
      {"a restart with a full magazine and no armoured enemy left", 4, true, 6, false, false, false, 4},
      {"the same level after a shot", 4, true, 5, true, false, true, 4},
      {"a later level", 3, true, 6, true, false, true, 3},
  };
  // The hint shows if it was never shown and an armoured enemy is present, which also stores the
  // level. It shows again only in that stored level with the magazine still full, meaning Clip
  // equals the recorded 6. In the fourth row the flag is cleared although no hint follows, while
  // the stored level stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SetArmorEnemyShowLevel(c.showLevel);
    PlayerData::SetArmorEnemyTutorialShowed(c.showed);
    rifle_->Clip = c.clip;
    EnemyManager* enemies = EnemyManager::Instance();
    enemies->enemyList.clear();
    // The first enemy is never armoured, so the search has to look past it.
    for (bool armored : {false, c.armored}) {
      SceneObject enemy = SceneObject::Create("Enemy");
      enemy.AddComponent<EnemyAdvanced>()->IsArmorEnemy = armored;
      enemies->enemyList.push_back(enemy);
    }
    SceneObject object = SceneObject::Create("Hint");
    // The object is active, so adding the component enables it at once and the checks need no
    // frame. A scheduled toggle call is the sign that the hint will show.
    auto* hint = object.AddComponent<CrossHair>();
    EXPECT_EQ(engine::HasPendingCall(*hint, CrossHair::kToggleMessage), c.shown);
    EXPECT_EQ(PlayerData::ArmorEnemyTutorialShowed(), c.showedAfter);
    EXPECT_EQ(PlayerData::ArmorEnemyShowLevel(), c.showLevelAfter);
    SceneObject::DestroyNow(object);
  }
}

TEST_F(AimTest, TheHintPanelOpensAfterOneSecondAndClosesAfterSixWithItsTweensOnRealTime) {
  EnemyManager::Instance()->enemyList.clear();
  SceneObject enemy = SceneObject::Create("Armoured");
  enemy.AddComponent<EnemyAdvanced>()->IsArmorEnemy = true;
  EnemyManager::Instance()->enemyList.push_back(enemy);
  SceneObject object = SceneObject::Create("Hint");
  // Kept off until its three objects are assigned, because enabling starts the one-second wait.
  object.SetActive(false);
  auto* hint = object.AddComponent<CrossHair>();
  hint->ArmorEnemyInfoObject = SceneObject::Create("Info");
  hint->ScaledEnemyInfoObject = SceneObject::Create("Panel");
  hint->BlackBackgroundImage = SceneObject::Create("Dim").AddComponent<engine::ui::Image>();
  hint->BlackBackgroundImage->setAlpha(0);
  object.SetActive(true);

  Run(0.9);
  EXPECT_FALSE(hint->commanderIsOpen);
  Run(0.2);
  ASSERT_TRUE(hint->commanderIsOpen);
  EXPECT_FALSE(hint->ArmorEnemyInfoObject.activeSelf());
  engine::Time::setTimeScale(0);  // the panel opens on real time
  Run(0.6);
  EXPECT_FLOAT_EQ(hint->ScaledEnemyInfoObject.transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(hint->BlackBackgroundImage->alpha(), CrossHair::kDimAlpha);
  EXPECT_TRUE(hint->commanderIsOpen);  // the closing waits for game time
  engine::Time::setTimeScale(1);
  // Switched on by hand so that the check at the end can tell that closing switches it off.
  hint->ArmorEnemyInfoObject.SetActive(true);
  // 1.1 s of game time passed before the pause and none during it, so 4.9 s more complete the six.
  Run(4.9);
  ASSERT_FALSE(hint->commanderIsOpen);
  // Paused again, to show that the closing tweens also run on real time.
  engine::Time::setTimeScale(0);
  Run(0.6);
  EXPECT_FLOAT_EQ(hint->ScaledEnemyInfoObject.transform().localScale().x, 0);
  EXPECT_FLOAT_EQ(hint->BlackBackgroundImage->alpha(), 0);
  EXPECT_FALSE(hint->ArmorEnemyInfoObject.activeSelf());
}

}  // namespace
