// A shot fired by the rifle on a small level: the action camera's bullet time around a head shot,
// the events a preset hears, and the last bullet deciding the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/camera/ActionPresets.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/shot/HitZones.h"
#include "game/gameplay/tests/ShotScene.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "game/gameplay/weapon/GunMecanim.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Sound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using Models::PlayerData;
using nlohmann::json;
using shot_testing::RecordingPreset;

// A frame is shorter than the 0.02 s physics step (about 0.0167 s), so at normal speed some frames
// hold no step.
constexpr double kFrame = 1.0 / 60;
constexpr int kHumanLayer = 3;

// The game scene, the player rig with a rifle firing real bullets from (0, 1, 0) along +z, the
// action camera, and one enemy whose head stands `distance` ahead.
class ShotLevelTest : public ::testing::Test {
 protected:
  ShotLevelTest() : engine_(gameplay_testing::ShippedContent()) {
    // The first test expects the fixed step to be 0.02 times the time scale once the shot is over,
    // so it starts from a known value.
    engine::Time::setFixedDeltaTime(0.02);
    shot_testing::LetBulletsThrough();
    PlayerData::SetLastPlayedLevel(4);
    SceneObject game = SceneObject::Create("Game");
    ui_ = game.AddComponent<Managers::UIManager>();
    module_ = game.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"TopBar", "Defeat", "Victory"});
    auto* fade = SceneObject::Create("Fade").AddComponent<engine::ui::WidgetGroup>();
    fade->setAlpha(0);
    ui_->_fade = fade;
    ui_->InitializeUi();
    ui_->crossHair = SceneObject::Create("Crosshair");
    levels_ = game.AddComponent<Managers::LevelManager>();
    game_ = game.AddComponent<Managers::GameManager>();
    // NewLevel writes the new level into levels_, so the level manager has to exist before this
    // call.
    NewLevel();

    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    rig.AddComponent<Controller::PlayerController>();
    scope_ = SceneObject::Create("Scope");
    SceneObject scope = scope_;
    scope.transform().SetParent(rig.transform());
    // The static player is used right after the component is added, so the controller must have
    // registered itself by then.
    Controller::PlayerController::player->fpsModObject = scope;
    Controller::PlayerController::player->isGunControl = true;
    scopeCamera_ = scope.AddComponent<engine::render::Camera>();
    scope.AddComponent<engine::audio::SoundListener>();
    holder_ = scope.AddComponent<GunHanddle>();
    holder_->FPScamera = scopeCamera_;

    SceneObject object = SceneObject::Create("Rifle");
    // The rifle stays inactive until its animator, muzzle, bullet and ammunition are set, so that
    // activation meets a complete rifle.
    object.SetActive(false);
    object.transform().SetParent(scope.transform());
    rifle_ = object.AddComponent<GunMecanim>();
    object.AddComponent<engine::anim::Animator>()->setController(gameplay_testing::RifleAnimator());
    object.AddComponent<engine::audio::SoundSource>();
    SceneObject point = SceneObject::Create("Muzzle");
    point.transform().SetParent(object.transform());
    point.transform().setPosition({0, 1, 0});
    rifle_->shotPoint = point;
    // The bullet is built from JSON in place of a content file. Gravity is off, so the flight to a
    // head 30 units ahead stays straight.
    auto bullet = engine::ObjectFile::Read(
        json{{"objects",
              {{{"name", "Bullet"},
                {"layer", shot_testing::kBulletLayer},
                {"components", {{{"type", "PhysicsBody"}, {"fields", {{"usesGravity", false}}}}, {{"type", "AsBullet"}}}}}}}},
        "Bullet");
    // A plain expectation, because gtest's fatal assertions return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(bullet);
    rifle_->Bullets = engine::AssetRef<engine::ObjectFile>(bullet);
    rifle_->LifeTimeBullet = 100;
    // With no endless ammunition and no spare pack, the count handed to GunReset is all the rifle
    // has. The last-bullet test depends on this.
    rifle_->InfinityAmmo = false;
    rifle_->AmmoPack = 0;
    object.SetActive(true);

    SceneObject actionCam = SceneObject::Create("ActionCam");
    actionCam.transform().setPosition(kRest);
    actionCamera_ = actionCam.AddComponent<engine::render::Camera>();
    // The action camera and its listener start off while the scope's are on. The tests recognise
    // the takeover, and the return, by this pair of cameras swapping.
    actionCamera_->setEnabled(false);
    actionCam.AddComponent<engine::audio::SoundListener>()->setEnabled(false);
    camera_ = actionCam.AddComponent<AsActionCamera>();
    camera_->RandomIndex = false;
    engine_.RunFor(0.5, kFrame);  // the rifle is ready once its fire rate has passed
  }

  // A level of our own as the current one, its outcomes recorded.
  void NewLevel() {
    if (level_) SceneObject::Destroy(level_->sceneObject());
    level_ = SceneObject::Create("Level").AddComponent<LevelBehaviour>();
    levels_->CurrentLevel = level_;
    // Cleared before the new connection is made, so a test reads the outcomes of its current level
    // and none from an earlier one.
    outcomes_.clear();
    ended_ = level_->Completed().Connect([this](bool success) { outcomes_.push_back(success); });
  }

  // The scope up again with gun control, after a win has sent the rig on (to third person).
  void ScopeUp() {
    // Two seconds pass first, so that the move begun by an earlier win is over before the scope
    // and gun control are set. In the other order that move could undo them.
    engine_.RunFor(2, kFrame);
    scope_.SetActive(true);
    Controller::PlayerController::player->isGunControl = true;
  }
  // Won: the level ended with success (the rig's move on may report it again), never a loss.
  bool Won() const { return !outcomes_.empty() && std::find(outcomes_.begin(), outcomes_.end(), false) == outcomes_.end(); }

  // The enemy with its head `distance` ahead of the muzzle, on the aiming layer.
  DamageManager* Enemy(float distance) {
    SceneObject enemy = SceneObject::Create("Enemy");
    enemy.transform().setPosition({0, 0, distance});
    auto* damage = enemy.AddComponent<DamageManager>();
    EnemyManager::Instance()->enemyList.push_back(enemy);
    SceneObject head = SceneObject::Create("Head");
    head.setLayer(kHumanLayer);
    head.transform().SetParent(enemy.transform());
    // The head is level with the muzzle. A kick of one degree lifts the shot by about 0.52 over 30
    // units, within the 1.5 that the box reaches above its centre.
    head.transform().setPosition({0, 1, distance});
    // Tall enough for the shot's kick: the scope, and the rifle under it, tip up by a degree.
    head.AddComponent<engine::physics::BoxShape>()->setSize({1, 3, 1});
    // No damage manager is set here: the zone finds the one on its root, which is why the head is
    // parented to the enemy first.
    head.AddComponent<Hit_Head>()->Suffix = 1;
    return damage;
  }
  // Makes one new preset the camera's whole choice and runs a frame so that it has started before
  // a shot. Presets from earlier calls leave the list, but their objects stay in the scene.
  template <class Preset>
  Preset* UsePreset() {
    auto* preset = SceneObject::Create("Preset").AddComponent<Preset>();
    camera_->ActionPresets = {preset};
    engine_.RunFrame(kFrame);
    return preset;
  }

  // Where the action camera stands before a shot and must stand again once bullet time is over.
  static constexpr Vector3 kRest{0, 5, -10};

  // Declared first, so it is constructed before the scene and destroyed last, after ended_ has let
  // go of its connection.
  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  Managers::LevelManager* levels_ = nullptr;
  Managers::GameManager* game_ = nullptr;
  LevelBehaviour* level_ = nullptr;
  engine::ScopedConnection ended_;
  // One entry for each report of the current level, true for a win. It stays empty while nothing
  // is decided, which is neither a win nor a loss.
  std::vector<bool> outcomes_;
  SceneObject scope_;
  engine::render::Camera* scopeCamera_ = nullptr;
  GunHanddle* holder_ = nullptr;
  GunMecanim* rifle_ = nullptr;
  engine::render::Camera* actionCamera_ = nullptr;
  AsActionCamera* camera_ = nullptr;
};

TEST_F(ShotLevelTest, AHeadShotPlaysInBulletTimeAndWinsTheLevelOnceTimeAndCamerasAreBack) {
  UsePreset<ApBulletFollowPreset>();
  // The object's handle is kept rather than the component pointer, since the kill may destroy the
  // enemy and the handle can still be tested afterwards.
  SceneObject body = Enemy(30)->sceneObject();
  rifle_->GunReset(5);
  holder_->Shoot();

  double slowest = 1;
  bool tookOver = false;
  // The loop stops at the first outcome. The cap is 1800 frames, 30 s of real time, because at a
  // hundredth of normal speed even a short flight takes many frames.
  for (int frame = 0; frame < 60 * 30 && outcomes_.empty(); ++frame) {
    engine_.RunFrame(kFrame);
    slowest = std::min(slowest, engine::Time::timeScale());
    // Latched: both cameras must have swapped in the same frame at least once, even if they are
    // back by the time the loop ends.
    tookOver = tookOver || (actionCamera_->enabled() && !scopeCamera_->enabled());
  }
  EXPECT_TRUE(tookOver) << "the action camera took over from the scope";
  EXPECT_LE(slowest, 0.01 + 1e-6) << "in bullet time";
  EXPECT_TRUE(Won());
  // A destroyed enemy and one merely switched off both count as dead. The handle is tested first,
  // so activeSelf is asked of a live object alone.
  EXPECT_FALSE(body && body.activeSelf()) << "the enemy died";

  engine_.RunFor(6, kFrame);
  // Time comes back: to 1, or to 0 when a popup of the level's end pauses the game.
  const double expectedScale = game_->Paused.Value() ? 0 : 1;
  EXPECT_FLOAT_EQ(float(engine::Time::timeScale()), float(expectedScale));
  EXPECT_FLOAT_EQ(float(engine::Time::fixedDeltaTime()), float(0.02 * expectedScale));
  EXPECT_TRUE(scopeCamera_->enabled());
  EXPECT_FALSE(actionCamera_->enabled());
  EXPECT_FALSE(camera_->disableTouch);
  EXPECT_EQ(camera_->transform().position(), kRest);
  EXPECT_TRUE(Won());
}

TEST_F(ShotLevelTest, APresetHearsTheBulletsLifeInOrder) {
  struct Case {
    const char* label;
    float distance;
    std::vector<std::string> events;
  };
  // At 30 units the look-ahead finds the head before the hit. At 10 the first ray already reaches
  // it, so the bullet ends before it has looked ahead and no detection is reported.
  const Case cases[] = {
      {"a far target", 30, {"Shoot", "FirstDetected Head", "TargetDetected Head", "TargetHited Head", "OnBulletDestroy"}},
      {"a hit on the first ray", 10, {"Shoot", "OnBulletDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Needed from the second round on, because the kill in the first has won the level and moved
    // the rig away from the scope.
    ScopeUp();
    auto* preset = UsePreset<RecordingPreset>();
    SceneObject enemy = Enemy(c.distance)->sceneObject();
    rifle_->GunReset(5);
    holder_->Shoot();
    engine_.RunFor(0.5, kFrame);
    EXPECT_EQ(preset->events, c.events);
    EXPECT_FALSE(enemy && enemy.activeSelf()) << "killed";
    engine_.RunFor(1, kFrame);
  }
}

TEST_F(ShotLevelTest, TheLastBulletWinsWithAKillAndLosesOnlyOnceAMissHasEnded) {
  struct Case {
    const char* label;
    bool atTheHead;
    bool wonAtOneSecond, lostAtOneSecond, wonAtFourSeconds, lostAtFourSeconds;
  };
  // The two moments bracket the loss. After 1 s the missed bullet is still under way, so the level
  // is neither won nor lost; by 4 s it has ended and the loss is in. A kill is reported within the
  // first second and must still be a plain win at 4 s.
  const Case cases[] = {
      {"a kill with the last bullet wins", true, true, false, true, false},
      {"a miss loses when the bullet has ended", false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    NewLevel();
    ScopeUp();
    UsePreset<RecordingPreset>();
    DamageManager* enemy = Enemy(30);
    // Moving the enemy takes its head along, 50 units to the side, so the shot passes it and the
    // level keeps a living enemy.
    if (!c.atTheHead) enemy->transform().setPosition({50, 0, 30});
    rifle_->GunReset(1);
    holder_->Shoot();
    ASSERT_EQ(rifle_->gunState, 1) << "fired";
    // Not the opposite of Won(): both are false as long as the level has reported nothing.
    auto lost = [this] { return std::find(outcomes_.begin(), outcomes_.end(), false) != outcomes_.end(); };
    engine_.RunFor(1, kFrame);
    EXPECT_EQ(Won(), c.wonAtOneSecond);
    EXPECT_EQ(lost(), c.lostAtOneSecond);
    engine_.RunFor(3, kFrame);
    EXPECT_EQ(Won(), c.wonAtFourSeconds);
    EXPECT_EQ(lost(), c.lostAtFourSeconds);
    // An enemy that survived a miss would otherwise still be listed in the next round.
    EnemyManager::Instance()->Reset();
  }
}

}  // namespace
