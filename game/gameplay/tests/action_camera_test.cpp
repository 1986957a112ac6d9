// The action camera: the preset choice, time control in bullet time, the take-over of the scene's
// cameras and their restore, the wall test, and what each preset does with the bullet's events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/gameplay/camera/ActionPresets.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/HitZones.h"
#include "game/gameplay/tests/ShotScene.h"
#include "game/screens/UIManager.h"
#include "platform/audio/Sound.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using shot_testing::RecordingPreset;

// Runs `hook` in its update, after the components made before it.
class UpdateHook : public engine::Component {
 public:
  // May be left empty, in which case the update does nothing.
  std::function<void()> hook;

 protected:
  void OnUpdate() override {
    if (hook) hook();
  }
};

// Compares component by component with a tolerance of 0.001, so a failure names the axis that is
// off.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Adds an action camera to the shot scene, with its own render camera and sound listener switched
// off, so a test can tell a take-over by their coming on. The crosshair hangs on the UI manager,
// where the tests watch it being hidden and shown. The camera component is added last, once the
// parts on its object are there, and one frame runs so that it has started before the test body
// begins.
class ActionCameraTest : public shot_testing::ShotScene {
 protected:
  // Where the camera stands before any action. A restore has to bring it back exactly here, and a
  // preset that does not move the camera leaves it here.
  static constexpr Vector3 kRest{0, 5, -10};

  ActionCameraTest() {
    ui_ = SceneObject::Create("UI").AddComponent<Managers::UIManager>();
    crosshair_ = SceneObject::Create("Crosshair");
    ui_->crossHair = crosshair_;
    SceneObject object = SceneObject::Create("ActionCam");
    object.transform().setPosition(kRest);
    own_ = object.AddComponent<engine::render::Camera>();
    own_->setFieldOfView(60);
    own_->setEnabled(false);
    object.AddComponent<engine::audio::SoundListener>()->setEnabled(false);
    camera_ = object.AddComponent<AsActionCamera>();
    Frames(1);
  }

  // The listener, when there is one, starts in the same state as the camera, so a take-over and a
  // restore can be checked on both.
  engine::render::Camera* SceneCamera(const std::string& name, bool enabled, int layer = 0, bool listener = true) {
    SceneObject object = SceneObject::Create(name);
    object.setLayer(layer);
    auto* camera = object.AddComponent<engine::render::Camera>();
    camera->setEnabled(enabled);
    if (listener) object.AddComponent<engine::audio::SoundListener>()->setEnabled(enabled);
    return camera;
  }
  // Needs a camera that was made with a listener, because the component found is used without a
  // null check.
  static bool ListenerOn(engine::render::Camera* camera) {
    return camera->FindComponent<engine::audio::SoundListener>()->enabled();
  }

  Managers::UIManager* ui_ = nullptr;
  SceneObject crosshair_;
  engine::render::Camera* own_ = nullptr;
  AsActionCamera* camera_ = nullptr;
};

TEST_F(ActionCameraTest, GetPresetsChoosesByIndexOrAtRandom) {
  std::vector<AsActionPreset*> presets;
  for (int i = 0; i < 3; ++i) presets.push_back(SceneObject::Create("P" + std::to_string(i)).AddComponent<ApFastHit>());
  struct Case {
    const char* label;
    int count;
    bool random;
    int index;
    int expectedIndex;  // -1: the random draw; -2: none
    int indexAfter;
  };
  // With three presets the valid indices are 0 to 2, so 3 and -1 both fall outside. Such an index
  // is set back to 0, yet the same call still returns the random draw and not preset 0; the reset
  // index counts only for later calls.
  const Case cases[] = {
      {"no presets", 0, false, 1, -2, 1},
      {"by index", 3, false, 2, 2, 2},
      {"at random", 3, true, 2, -1, 2},
      {"an index past the list: reset, random for this shot", 3, false, 3, -1, 0},
      {"a negative index: the same", 3, false, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    camera_->ActionPresets.assign(presets.begin(), presets.begin() + c.count);
    camera_->RandomIndex = c.random;
    camera_->PresetIndex = c.index;
    // The generator is seeded twice with the same number: first to learn which index the draw
    // gives, then again so that GetPresets makes the identical draw. Without the second seeding it
    // would continue the sequence and could choose another preset. With no presets nothing is
    // drawn, as the range would be empty.
    engine::RandomNumbers::Get().Seed(11);
    const int draw = c.count > 0 ? engine::RandomNumbers::Get().IntBetween(0, c.count) : 0;
    engine::RandomNumbers::Get().Seed(11);
    AsActionPreset* chosen = camera_->GetPresets();
    AsActionPreset* expected = c.expectedIndex == -2 ? nullptr : presets[std::size_t(c.expectedIndex == -1 ? draw : c.expectedIndex)];
    EXPECT_EQ(chosen, expected);
    EXPECT_EQ(camera_->PresetIndex, c.indexAfter);
  }
}

TEST_F(ActionCameraTest, TimeApproachesItsTargetOnRealTimeAndThePhysicsStepFollows) {
  struct Case {
    const char* label;
    double frame;
    float target;
    float scale, step;
  };
  // Time starts at scale 1. Towards 0.01 the gap is 0.99; a frame of 1/60 s closes half of it,
  // giving 1 - 0.495 = 0.505, and a frame of 1/30 s closes all of it. The physics step is the
  // normal 0.02 s times the new scale: 0.02 * 0.505 = 0.0101.
  const Case cases[] = {
      {"60 fps: half the gap", 1.0 / 60, 0.01f, 0.505f, 0.0101f},
      {"30 fps: the whole gap", 1.0 / 30, 0.01f, 0.01f, 0.0002f},
      {"the slowest preset", 1.0 / 30, 0.005f, 0.005f, 0.0001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Puts the scale back to 1, from which the expected values are worked out; otherwise a case
    // would start from the slow time the one before it left.
    camera_->ClearTime();
    // The 10 second window far outlasts the single frame run here, so the settings button must
    // still be hidden when it is checked.
    camera_->Slowmotion(c.target, 10);
    engine_.RunFrame(c.frame);
    EXPECT_NEAR(engine::Time::timeScale(), c.scale, 1e-5);
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), c.step, 1e-6);
    EXPECT_FALSE(TopBar().Model->SettingsButtonState.Value()) << "hidden during the slow window";
  }
}

TEST_F(ActionCameraTest, TheSlowmotionFormsSetOrApproachTheTime) {
  struct Case {
    const char* label;
    std::function<void(AsActionCamera&)> call;
    float scaleAtOnce, target, slowSeconds;
  };
  // The scale is read straight after the call with no frame in between, which is what separates
  // the forms: SlowmotionNow has changed it already, while the others have only set a target and
  // leave it at 1.
  const Case cases[] = {
      {"SlowmotionNow sets it at once", [](AsActionCamera& c) { c.SlowmotionNow(0.1f, 3); }, 0.1f, 0.1f, 3},
      {"Slowmotion approaches it", [](AsActionCamera& c) { c.Slowmotion(0.1f, 3); }, 1, 0.1f, 3},
      {"SlowmotionOnce with a new target", [](AsActionCamera& c) { c.SlowmotionOnce(0.1f, 3); }, 1, 0.1f, 3},
      {"SlowmotionOnce with the current target does nothing", [](AsActionCamera& c) { c.SlowmotionOnce(1, 3); }, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    camera_->ClearTime();
    // The flag and the duration are set to known values so that a call that does nothing can be
    // recognised: the last case must leave the flag false and the duration at 2, not the 3 it was
    // given.
    camera_->timeSetByASK = false;
    camera_->SlowTimeDuration = 2;
    c.call(*camera_);
    EXPECT_FLOAT_EQ(float(engine::Time::timeScale()), c.scaleAtOnce);
    EXPECT_FLOAT_EQ(camera_->timeScaleTarget, c.target);
    EXPECT_FLOAT_EQ(camera_->SlowTimeDuration, c.slowSeconds);
    // Only the last case ends with a target of 1, and it is also the one whose call is ignored, so
    // the comparison stands for whether the call took effect.
    EXPECT_EQ(camera_->timeSetByASK, c.target != 1);
  }
}

TEST_F(ActionCameraTest, OutsideASlowWindowTimeGoesToZeroWhilePausedAndBackToOne) {
  auto* game = SceneObject::Create("Game manager").AddComponent<Managers::GameManager>();
  engine_.RunFor(2.1, 0.1);  // past the slow window a new camera starts with
  game->Paused.Value(true);
  // At 1/30 s a single frame closes the whole gap, so two frames are enough to reach the target
  // exactly, both on the way to 0 and on the way back to 1.
  Frames(2, 1.0 / 30);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 0);
  EXPECT_FLOAT_EQ(camera_->timeScaleTarget, 0);
  game->Paused.Value(false);
  Frames(2, 1.0 / 30);
  EXPECT_FLOAT_EQ(float(engine::Time::timeScale()), 1);
  EXPECT_FLOAT_EQ(float(engine::Time::fixedDeltaTime()), 0.02f);
}

TEST_F(ActionCameraTest, TheActionAndSlowWindowsCloseOnRealTimeWhileTimeStandsStill) {
  SceneCamera("Main", true);
  // Opens two windows of different length, 2 s for the action and 1 s for slow motion, and then
  // stops time. At scale 0 game time does not advance, so a window counted in it would never
  // close. The checks fall at 0.9 s with both open, at 1.2 s with only the action open, and at 2.2
  // s with both closed.
  camera_->ActionBullet(2);
  camera_->SlowmotionNow(0, 1);
  engine::Time::setTimeScale(0);
  engine_.RunFor(0.9, 0.1);
  EXPECT_TRUE(camera_->disableTouch);
  EXPECT_FALSE(TopBar().Model->SettingsButtonState.Value());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 0) << "the step follows the scale";
  engine_.RunFor(0.3, 0.1);
  EXPECT_TRUE(TopBar().Model->SettingsButtonState.Value()) << "the slow window closed after 1 real second";
  EXPECT_FLOAT_EQ(camera_->timeScaleTarget, 1);
  EXPECT_TRUE(camera_->disableTouch);
  engine_.RunFor(1.0, 0.1);
  EXPECT_FALSE(camera_->disableTouch) << "the action window closed after 2 real seconds";
  EXPECT_FALSE(camera_->cameraTemp);
  EXPECT_FLOAT_EQ(float(engine::Time::timeScale()), 1);
  EXPECT_FLOAT_EQ(float(engine::Time::fixedDeltaTime()), 0.02f);
}

TEST_F(ActionCameraTest, ATakeOverRestoresEachSavedCameraByIdentity) {
  engine::render::Camera* main = SceneCamera("Main", true);
  engine::render::Camera* off = SceneCamera("Off", false);
  engine::render::Camera* ui = SceneCamera("UI", true, AsActionCamera::kUiLayer);
  engine::render::Camera* gone = SceneCamera("Gone", true);
  camera_->ActionBullet(5);
  EXPECT_TRUE(own_->enabled());
  EXPECT_TRUE(ListenerOn(own_));
  EXPECT_FALSE(main->enabled());
  EXPECT_FALSE(ListenerOn(main));
  EXPECT_TRUE(ui->enabled()) << "the UI layer is left alone";

  // Moved off its resting place so that the position check at the end proves a restore and not
  // merely that nothing moved.
  camera_->transform().setPosition({7, 7, 7});
  // One saved camera goes and a new one comes, so the number of cameras stays the same. A restore
  // that matched cameras by their place in a list could then give the state of "Gone" to "Made",
  // or touch a destroyed object.
  SceneObject::DestroyNow(gone->sceneObject());
  engine::render::Camera* made = SceneCamera("Made", true);
  Frames(1);
  EXPECT_FALSE(made->enabled()) << "kept off while the camera has taken over";
  EXPECT_TRUE(own_->enabled());
  // Switching a saved camera on during the action does not last: the next frame turns it off
  // again. The restore below must therefore use the state saved at the take-over, since the
  // current one is off.
  main->setEnabled(true);
  Frames(1);
  EXPECT_FALSE(main->enabled());

  camera_->ClearTarget();
  EXPECT_TRUE(main->enabled());
  EXPECT_TRUE(ListenerOn(main));
  EXPECT_FALSE(off->enabled());
  EXPECT_FALSE(own_->enabled()) << "its own state from before the take-over";
  EXPECT_FALSE(made->enabled()) << "a camera made meanwhile stays as it is";
  ExpectNear(camera_->transform().position(), kRest);
}

TEST_F(ActionCameraTest, TheRestoreShowsTheCrosshairWhileTheScopeIsUpWithEnemiesLeft) {
  SceneCamera("Main", true);
  SceneObject rig = SceneObject::Create("Player");
  auto* player = rig.AddComponent<Controller::PlayerController>();
  player->tpsCharacter = SceneObject::Create("Body");
  struct Case {
    const char* label;
    bool bodyShown, enemies, crosshair;
  };
  // A hidden third-person body stands for the scope being up. The second and third cases each fail
  // one of the two conditions, which shows that both are needed for the crosshair.
  const Case cases[] = {
      {"scope up, enemies left", false, true, true},
      {"third person", true, true, false},
      {"no enemies left", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    player->tpsCharacter.SetActive(c.bodyShown);
    EnemyManager::Instance()->enemyList.clear();
    if (c.enemies) EnemyManager::Instance()->enemyList.push_back(SceneObject::Create("Enemy"));
    // Hidden before the take-over, so a crosshair that shows afterwards can only have been
    // switched on along the way.
    crosshair_.SetActive(false);
    camera_->ActionBullet(5);
    camera_->ClearTarget();
    EXPECT_EQ(crosshair_.activeSelf(), c.crosshair);
  }
}

TEST_F(ActionCameraTest, ABulletPastItsTargetEndsTheActionInTheFrameOfTheTakeOver) {
  SceneObject target = SceneObject::Create("Target");
  target.transform().setPosition({0, 0, 100});
  SceneObject bullet = SceneObject::Create("Bullet");
  auto* late = SceneObject::Create("Hook").AddComponent<UpdateHook>();
  // The hook was made after the camera, so it runs after the camera's own update and takes over
  // late in the frame. With one frame run per case, the action can end in time only if the bullet
  // is checked again after the updates. The hook fires every frame, so each case gets a fresh
  // take-over.
  late->hook = [this] {
    camera_->ActionBullet(5);
    camera_->SlowmotionNow(0.01f, 5);
  };
  // Set once for all the cases, so the later ones rely on these values outliving the ClearTarget
  // at the end of the loop.
  camera_->TargetShouldHit = target;
  camera_->CurrentBullet = bullet;
  camera_->PositionFirstDetect = {0, 0, 0};
  struct Case {
    const char* label;
    float bulletZ;
    bool hitTarget, cleared;
  };
  // The target is 100 from the point of first detection. A bullet at 50 has not reached it; one at
  // 150 has gone by, which ends the action unless a hit was already recorded.
  const Case cases[] = {
      {"still short of the target", 50, false, false},
      {"past it", 150, false, true},
      {"past it after a hit", 150, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    bullet.transform().setPosition({0, 0, c.bulletZ});
    camera_->HitTarget = c.hitTarget;
    Frames(1);
    EXPECT_EQ(camera_->InAction, !c.cleared);
    // Time must be back at exactly 1 by the end of the same frame, not on its way there.
    EXPECT_EQ(engine::Time::timeScale(), c.cleared ? 1.0 : 0.01f);
    EXPECT_EQ(camera_->cameraTemp, !c.cleared);
    camera_->ClearTarget();
  }
}

TEST_F(ActionCameraTest, TheWallTestPullsTheCameraInFrontOfAWall) {
  struct Case {
    const char* label;
    int layer;
    bool zone, collisionEnabled;
    bool wall;
  };
  const Case cases[] = {
      {"a wall", 0, false, true, true},
      {"a hit zone is no wall", 0, true, true, false},
      {"the ignored layer is no wall", 11, false, true, false},
      {"the test switched off", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The box is 1 deep and centred at z = -5, so its faces lie at -5.5 and -4.5, between the
    // camera at -10 and the point it looks at.
    SceneObject wall = Box("Wall", {0, 0, -5}, {4, 4, 1});
    wall.setLayer(c.layer);
    if (c.zone) wall.AddComponent<Hit_Normal>();
    // The current and the wanted position are the same, level with the look-at point, so the line
    // between camera and target runs straight along z through the middle of the box.
    camera_->transform().setPosition({0, 0, -10});
    camera_->cameraPosition = {0, 0, -10};
    camera_->SetLookAtPosition({0, 0, 0});
    camera_->ActionBullet(5);
    camera_->CollisionEnabled = c.collisionEnabled;
    Frames(1);
    EXPECT_EQ(camera_->onWallCollision, c.wall);
    if (c.wall) {
      // Measured from the look-at point at z = 0 back towards the camera, the first face met is at
      // -4.5, hence a length of 4.5. The frame that finds the wall only records this; the position
      // is checked after one more frame, when the camera stands at the face on the target's side.
      EXPECT_NEAR(camera_->lengthCast, 4.5f, 1e-3f);
      Frames(1);
      ExpectNear(camera_->transform().position(), {0, 0, -4.5f});
    }
    camera_->ClearTarget();
    SceneObject::DestroyNow(wall);
  }
}

TEST_F(ActionCameraTest, EachPresetFilmsTheShotItsWay) {
  // Which events follow the shot. Shoot is sent in every case; "unseen" means that the hit arrives
  // without a first detection before it, which several presets film differently.
  enum Events { kShootOnly, kSeen, kHitUnseen, kSeenThenHit };
  struct Case {
    const char* label;
    std::function<AsActionPreset*(SceneObject)> make;
    Events events;
    bool startObject, shotStartObject;
    bool follow;
    const char* looksAt;
    float fovTarget, timeScale, timeTarget, actionSeconds, slowSeconds;
    Vector3 position;
    bool crosshair;
  };
  // The null pointer passed in carries only a type and is never dereferenced. The returned
  // function adds a component of that type, so the table can hold different presets behind one
  // signature.
  auto make = [](auto* typed) { return [](SceneObject o) -> AsActionPreset* { return o.AddComponent<std::remove_pointer_t<decltype(typed)>>(); }; };
  // No frame runs after the events, so timeScale and timeTarget tell how a preset slows time:
  // equal values mean it was set at once, while 1 against 0.5 in "slow hit: seen" means it is
  // still to be approached. A row with 60, 1, 1, 2, 2 and kRest, such as "fast hit: seen", is the
  // state the loop sets up, left as it was. The position 44.5 lies 5 short of the hit point at
  // 49.5.
  const Case cases[] = {
      {"follow: seen", make((ApBulletFollowPreset*)nullptr), kSeen, false, false, true, "Bullet", 30, 0.01f, 0.01f, 5, 5, {1, 0, -1}, false},
      {"follow: hit unseen", make((ApBulletFollowPreset*)nullptr), kHitUnseen, false, false, false, "", 20, 0.1f, 0.1f, 2, 1.6f, {0, 0, 44.5f}, true},
      {"follow: seen, then hit", make((ApBulletFollowPreset*)nullptr), kSeenThenHit, false, false, false, "", 60, 0.1f, 0.1f, 3, 3, {0, 0, -20}, false},
      {"fast hit: seen", make((ApFastHit*)nullptr), kSeen, false, false, false, "", 60, 1, 1, 2, 2, kRest, true},
      {"hit slow: hit unseen", make((ApHitSlowPreset*)nullptr), kHitUnseen, false, false, true, "", 20, 0.03f, 0.03f, 2, 1, {0, 0, 44.5f}, true},
      {"slow hit: seen", make((ApSlowHitPreset*)nullptr), kSeen, false, false, false, "", 20, 1, 0.5f, 2, 1, {0, 0, 0}, true},
      {"slow hit: hit unseen", make((ApSlowHitPreset*)nullptr), kHitUnseen, false, false, false, "", 20, 0.03f, 0.03f, 3, 2, {0, 0, 0}, true},
      {"slow motion: seen", make((ApSlowmotion*)nullptr), kSeen, false, false, true, "", 20, 1, 0.1f, 2, 1, {1, 0, -2}, true},
      {"slow motion: a hit ends it", make((ApSlowmotion*)nullptr), kSeenThenHit, false, false, false, "", 60, 1, 0.1f, 2, 1, kRest, true},
      {"follow fix: seen", make((AP_BulletFollowFix*)nullptr), kSeen, false, false, true, "Bullet", 25, 0.05f, 0.05f, 1.25f, 1.25f, {0, 0, 0}, false},
      {"follow fix: seen, then hit", make((AP_BulletFollowFix*)nullptr), kSeenThenHit, false, false, false, "", 60, 0.1f, 0.1f, 2, 2, {0, 0, -1}, false},
      {"start-point fix: shot", make((Miscellaneous::Camera::ApBulletFollowFix*)nullptr), kShootOnly, true, false, false, "Bullet", 40, 1, 1, 2, 2, {3, 3, 3}, true},
      {"start-point fix: no start point", make((Miscellaneous::Camera::ApBulletFollowFix*)nullptr), kShootOnly, false, false, false, "Bullet", 40, 1, 1, 2, 2, kRest, true},
      {"start-point fix: seen", make((Miscellaneous::Camera::ApBulletFollowFix*)nullptr), kSeen, true, false, true, "Bullet", 20, 0.1f, 0.1f, 10, 10, {0.5f, 0, 0}, true},
      {"start-point fix: seen, then hit", make((Miscellaneous::Camera::ApBulletFollowFix*)nullptr), kSeenThenHit, true, true, false, "ShotStartPos", 60, 0.5f, 0.5f, 10, 10, {0.5f, 0, 0}, true},
      {"start-point fix: hit without its look-at object", make((Miscellaneous::Camera::ApBulletFollowFix*)nullptr), kSeenThenHit, true, false, false, "", 60, 0.5f, 0.5f, 10, 10, {0.5f, 0, 0}, true},
  };
  SceneObject head = Box("Head", {0, 0, 50});
  AsBulletHiter* zone = head.AddComponent<Hit_Normal>();
  // No frame runs in this test, so the bullet neither starts nor flies. It stays at the origin,
  // from which the expected positions follow, and the events are sent by hand.
  AsBullet* bullet = Bullet({0, 0, 0}, {0, 0, 1});
  // The middle of the near face of the head box: centre 50 less half its size of 1.
  const Vector3 point{0, 0, 49.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // All cases share one camera, so the values a preset may change are put back first. The
    // crosshair is switched on, so a false in the table means that the preset hid it.
    camera_->ClearTarget();
    camera_->ClearTime();
    camera_->TimeDuration = camera_->SlowTimeDuration = 2;
    camera_->Length = 15;
    crosshair_.SetActive(true);
    // Objects the start-point presets find in the scene. They are made before Initialize and
    // Shoot, so they are there whichever of the two looks for them. With the start object the
    // camera goes to its place at {3, 3, 3}; without it the camera stays at rest.
    SceneObject start, shotStart;
    if (c.startObject) {
      start = SceneObject::Create("Start");
      start.setTag("EditorOnly");
      start.transform().setPosition({3, 3, 3});
    }
    if (c.shotStartObject) {
      shotStart = SceneObject::Create("ShotStartPos");
      shotStart.setTag("ShotStartPos");
    }
    SceneObject holder = SceneObject::Create("Preset");
    AsActionPreset* preset = c.make(holder);
    preset->Initialize();

    preset->Shoot(bullet->sceneObject());
    // The calls keep the order of a real shot: fired, first detected, then hit. A case that is
    // only seen stops before the hit.
    if (c.events == kSeen || c.events == kSeenThenHit) preset->FirstDetected(*bullet, *zone, point);
    if (c.events == kHitUnseen || c.events == kSeenThenHit) preset->TargetHited(*bullet, *zone, point);

    EXPECT_EQ(camera_->Follow, c.follow);
    // An empty look-at object is compared as an empty string, so its name is not asked for.
    EXPECT_EQ(camera_->ObjectLookAt ? camera_->ObjectLookAt.name() : std::string(), c.looksAt);
    EXPECT_FLOAT_EQ(camera_->FOVTarget, c.fovTarget);
    EXPECT_NEAR(engine::Time::timeScale(), c.timeScale, 1e-6);
    EXPECT_FLOAT_EQ(camera_->timeScaleTarget, c.timeTarget);
    EXPECT_FLOAT_EQ(camera_->TimeDuration, c.actionSeconds);
    EXPECT_FLOAT_EQ(camera_->SlowTimeDuration, c.slowSeconds);
    ExpectNear(camera_->transform().position(), c.position);
    EXPECT_EQ(crosshair_.activeSelf(), c.crosshair);
    EXPECT_EQ(camera_->CurrentBullet, bullet->sceneObject()) << "the base recorded the shot";
    // Removed at once, before the next case starts. A start object left over would be found by "no
    // start point", which expects none, and a left-over "ShotStartPos" would give the last case
    // something to look at.
    SceneObject::DestroyNow(holder);
    if (start) SceneObject::DestroyNow(start);
    if (shotStart) SceneObject::DestroyNow(shotStart);
  }
}

}  // namespace
