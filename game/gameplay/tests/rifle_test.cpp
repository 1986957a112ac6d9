/*
 * Builds a small game scene in code and checks what firing the rifle does to its magazine, bolt,
 * sounds, bullet counter and the outcome of the level. A fire command enters through the holder,
 * which hands it to the current rifle; frames of 0.02 s then carry the rifle through its gunState:
 * 0 ready, 1 cooling after a shot, 2 working the bolt, 3 asking for a reload, 4 reloading. Results
 * are read back from tagged bullets, captured log messages, the screens' models and the recorded
 * level outcomes. Several tests run a table of cases on one rifle, so a case has to overwrite or
 * wait out what the case before it left behind.
 */
#include "game/gameplay/weapon/GunMecanim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "platform/anim/AnimatorController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GuiStyle.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;
using Models::PlayerData;
using nlohmann::json;

constexpr const char* kBulletTag = "PlayerBullet";
constexpr double kFrame = 0.02;

// The name is what matters here: Sounds() finds it in the log and the tests compare it with the
// names given in AddRifle.
std::shared_ptr<engine::audio::SoundClip> Clip(const char* name) { return std::make_shared<engine::audio::SoundClip>(1.0f, name); }

// A game scene with the screens the rifle writes to, the level manager with a level of ours, and
// the player rig: the scope object with the holder, its camera and a rifle whose bullets stay for
// 100 s (unless a test says otherwise) and carry a tag, so they can be counted.
class RifleTest : public ::testing::Test {
 protected:
  RifleTest() : engine_(gameplay_testing::ShippedContent()) {
    engine::Time::setFixedDeltaTime(kFrame);
    // The saved level and ammunition must be in place before the rifle's first frame, which reads
    // them: level 4 is past the tutorial, so the magazine starts with these 6 rounds.
    PlayerData::SetLastPlayedLevel(4);
    PlayerData::SetGunAmmo(6);
    SceneObject game = SceneObject::Create("Game");
    ui_ = game.AddComponent<Managers::UIManager>();
    module_ = game.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"TopBar", "Defeat"});
    SceneObject overlay = SceneObject::Create("Fade");
    auto* fade = overlay.AddComponent<engine::ui::WidgetGroup>();
    fade->setAlpha(0);
    ui_->_fade = fade;
    ui_->InitializeUi();
    levels_ = game.AddComponent<Managers::LevelManager>();
    game.AddComponent<Managers::GameManager>();
    NewLevel();

    // The rig has to exist before AddRifle, because a rifle looks for it as it is created and
    // hears no fire command without one, as the loose rifle in a later test shows.
    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    player_ = rig.AddComponent<Controller::PlayerController>();
    scope_ = SceneObject::Create("Scope");
    scope_.transform().SetParent(rig.transform());
    player_->fpsModObject = scope_;
    player_->isGunControl = true;
    camera_ = scope_.AddComponent<engine::render::Camera>();
    // The rifle takes this 60 as its resting field of view (fovTemp), the value its step moves the
    // camera back towards.
    camera_->setFieldOfView(60);
    holder_ = scope_.AddComponent<GunHanddle>();
    holder_->FPScamera = camera_;
    rifle_ = AddRifle("Rifle");
    // Counts the commands the holder raises, not the shots fired: a command refused while the
    // rifle cools counts too.
    action_ = holder_->ShootAction().Connect([this] { ++actions_; });
    engine_.RunFrame(kFrame);  // the starts: the holder switches to the rifle, the rifle reads its clip
  }

  // A level of our own as the current one, its outcomes recorded.
  void NewLevel() {
    // Tests that end a level call this again for a fresh one. Assigning ended_ below also drops
    // the connection to the old level, so only the new level writes to outcomes_.
    if (level_) SceneObject::Destroy(level_->sceneObject());
    level_ = SceneObject::Create("Level").AddComponent<LevelBehaviour>();
    level_->LevelType = Models::LevelTypes::City;
    levels_->CurrentLevel = level_;
    outcomes_.clear();
    ended_ = level_->Completed().Connect([this](bool success) { outcomes_.push_back(success); });
  }

  // Makes a rifle under the scope with an empty reserve, so the magazine alone decides how many
  // shots it has. Its start happens in the next frame, so callers run one before they read its
  // magazine. A rifle added later takes over Gun::gun from the earlier one.
  GunMecanim* AddRifle(const std::string& name) {
    SceneObject object = SceneObject::Create(name);
    object.SetActive(false);  // its fields are set before it is created, as an object file does
    object.transform().SetParent(scope_.transform());
    auto* rifle = object.AddComponent<GunMecanim>();
    auto* animator = object.AddComponent<engine::anim::Animator>();
    animator->setController(gameplay_testing::RifleAnimator());
    object.AddComponent<engine::audio::SoundSource>();
    SceneObject point = SceneObject::Create(name + " shot point");
    point.transform().SetParent(object.transform());
    rifle->shotPoint = point;
    // The bullet is an object file with a single object that has a name and a tag but no
    // components, so it does not fly or hit anything; it only exists until its lifetime is over.
    auto bullet = engine::ObjectFile::Read(json{{"objects", {{{"name", "Bullet"}, {"tag", kBulletTag}}}}}, "Bullet");
    EXPECT_TRUE(bullet);
    rifle->Bullets = engine::AssetRef<engine::ObjectFile>(bullet);
    rifle->LifeTimeBullet = 100;
    rifle->SoundGunFire = Clip("Fire");
    // The order counts: the rifle picks from this list by the weapon's zoom, with x2 first, x8
    // third and x16 fourth.
    rifle->SoundGunFireList = {Clip("Fire x2"), Clip("Fire x4"), Clip("Fire x8"), Clip("Fire x16")};
    rifle->SoundBoltStart = Clip("BoltStart");
    rifle->SoundBoltEnd = Clip("BoltEnd");
    rifle->SoundReloadStart = Clip("ReloadStart");
    rifle->SoundReloadEnd = Clip("ReloadEnd");
    rifle->InfinityAmmo = false;
    rifle->AmmoPack = 0;
    // Only now does the rifle come alive, with its animator, sound source and fields already in
    // place.
    object.SetActive(true);
    return rifle;
  }

  Models::TopBarModel& TopBar() { return *module_->Get<ViewModels::TopBarViewModel>()->Model; }
  Models::DefeatModel& Defeat() { return *module_->Get<ViewModels::DefeatViewModel>()->Model; }
  engine::anim::Animator& Animator() { return *rifle_->animator; }
  // Counts the bullets still alive, which equals the shots fired only while LifeTimeBullet
  // outlasts the test.
  std::size_t BulletsInScene() const { return SceneObject::FindAllByTag(kBulletTag).size(); }
  void Run(double seconds) { engine_.RunFor(seconds, kFrame); }
  // The sounds the rifle played since the capture began, by clip name.
  std::vector<std::string> Sounds() const {
    // Takes the text between the quotes of each message that begins with the prefix, so a message
    // starting with Play once "BoltEnd" yields BoltEnd. Messages keep their order, so the result
    // is also the order of playing. Callers clear log_ first to leave out earlier sounds.
    std::vector<std::string> sounds;
    for (const std::string& message : log_.messages()) {
      const std::string prefix = "Play once \"";
      if (message.rfind(prefix, 0) == 0) sounds.push_back(message.substr(prefix.size(), message.find('"', prefix.size()) - prefix.size()));
    }
    return sounds;
  }

  // Members are built in this order and destroyed in reverse, so fresh_ is set up before the
  // engine and outlives it, while the connections further down are cut before the engine goes.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::LogCapture log_;
  // The plain pointers below refer to components that belong to the scene; they go stale once
  // their object is destroyed.
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  Managers::LevelManager* levels_ = nullptr;
  LevelBehaviour* level_ = nullptr;
  engine::ScopedConnection ended_;
  std::vector<bool> outcomes_;
  Controller::PlayerController* player_ = nullptr;
  SceneObject scope_;
  engine::render::Camera* camera_ = nullptr;
  GunHanddle* holder_ = nullptr;
  GunMecanim* rifle_ = nullptr;
  engine::ScopedConnection action_;
  int actions_ = 0;
};

TEST_F(RifleTest, TheRifleStartsWithThePlayersAmmunitionAndTheTutorialGivesThirty) {
  EXPECT_EQ(rifle_->Clip, 6);
  EXPECT_EQ(TopBar().Bullet.Value(), 6);
  EXPECT_EQ(Gun::gun.get(), rifle_);
  EXPECT_EQ(holder_->CurrentGun.get(), rifle_);
  EXPECT_EQ(rifle_->NormalCamera.get(), camera_);
  EXPECT_FLOAT_EQ(rifle_->fovTemp, 60);

  // With level 0 as the last one played, a new rifle gets the tutorial's 30 rounds and the saved 6
  // are passed over.
  PlayerData::SetLastPlayedLevel(0);
  GunMecanim* tutorial = AddRifle("Tutorial rifle");
  engine_.RunFrame(kFrame);
  EXPECT_EQ(tutorial->Clip, 30);
  EXPECT_EQ(Gun::gun.get(), tutorial);
}

// One state step, from a state set by hand, with the game time far past the last shot unless the
// case says how long ago it was.
TEST_F(RifleTest, TheStateStepMovesTheBoltTheMagazineAndTheHud) {
  // The fields up to range describe the rifle before the step, those from nextState on what it
  // must be after. The rows fill them by position, so a new field has to go into every row at the
  // same place.
  struct Case {
    const char* name;
    int state, clip, ammoIn, ammoPack;
    bool infinity = false;
    const char* animatorState = "Idle";
    float normalizedTime = 0;
    double sinceShot = 10;
    bool range = false;
    // Then:
    int nextState, nextClip, nextAmmoIn, nextAmmoPack;
    std::vector<std::string> triggers;
    std::vector<std::string> sounds;
    int hud = -99;  // -99: untouched
    bool exitShown = false;
  };
  // Chambering takes the round off Clip as the bolt starts (5 becomes 4), and the counter shows 4,
  // or 4 - 5 = -1 on the range. The end of the bolt only fills AmmoIn. A finished reload moves at
  // most 30 rounds: a reserve of 12 gives 12 and leaves 0, one of 50 gives 30 and leaves 20, and
  // an endless one gives 30 without being drawn on. Until the Reload state has played far enough
  // (0.5 is too early, 0.9 is enough), every step sets the trigger again.
  const Case cases[] = {
      {"ready with a round chambered: nothing", 0, 5, 1, 0, false, "Idle", 0, 10, false, 0, 5, 1, 0, {}, {}},
      {"ready, chamber empty: a round from the magazine", 0, 5, 0, 0, false, "Idle", 0, 10, false, 2, 4, 0, 0, {"Bolt"},
       {"BoltStart"}, 4},
      {"the same on the shooting range: Clip - 5 and the exit button", 0, 5, 0, 0, false, "Idle", 0, 10, true, 2, 4, 0, 0,
       {"Bolt"}, {"BoltStart"}, -1, true},
      {"ready on the range with a round: the exit button only", 0, 5, 1, 0, false, "Idle", 0, 10, true, 0, 5, 1, 0, {}, {},
       -99, true},
      {"ready, magazine empty: a reload is asked for", 0, 0, 0, 0, false, "Idle", 0, 10, false, 3, 0, 0, 0, {}, {}},
      {"cooling, 0.9 s after the shot: ready", 1, 5, 0, 0, false, "Idle", 0, 0.9, false, 0, 5, 0, 0, {}, {}},
      {"cooling, 0.5 s after the shot: still cooling", 1, 5, 0, 0, false, "Idle", 0, 0.5, false, 1, 5, 0, 0, {}, {}},
      {"bolt with shots left: ready, a round in", 2, 3, 0, 0, false, "Idle", 0, 10, false, 0, 3, 1, 0, {}, {"BoltEnd"}},
      {"bolt with a reserve left: no loss", 2, 0, 0, 5, false, "Idle", 0, 10, false, 0, 0, 1, 5, {}, {"BoltEnd"}},
      {"reload asked with nothing in reserve: ready again", 3, 0, 0, 0, false, "Idle", 0, 10, false, 0, 0, 0, 0, {}, {}},
      {"reload asked with a reserve", 3, 0, 0, 12, false, "Idle", 0, 10, false, 4, 0, 0, 12, {"Reload"}, {"ReloadStart"}, 0},
      {"reload asked without a reserve but endless", 3, 0, 0, 0, true, "Idle", 0, 10, false, 4, 0, 0, 0, {"Reload"},
       {"ReloadStart"}, 0},
      {"reloading, clip half played", 4, 0, 0, 12, false, "Reload", 0.5f, 10, false, 4, 0, 0, 12, {"Reload"}, {}},
      {"reloading in another state", 4, 0, 0, 12, false, "Idle", 0.9f, 10, false, 4, 0, 0, 12, {"Reload"}, {}},
      {"reload done from the reserve", 4, 0, 0, 12, false, "Reload", 0.9f, 10, false, 0, 12, 0, 0, {}, {"ReloadEnd"}},
      {"reload done from a large reserve", 4, 0, 0, 50, false, "Reload", 0.9f, 10, false, 0, 30, 0, 20, {}, {"ReloadEnd"}},
      {"reload done, endless", 4, 0, 0, 0, true, "Reload", 0.9f, 10, false, 0, 30, 0, 0, {}, {"ReloadEnd"}},
      {"reload done with an empty reserve: the trigger stays", 4, 0, 0, 0, false, "Reload", 0.9f, 10, false, 0, 0, 0, 0,
       {"Reload"}, {}},
  };
  Run(20);  // well past any shot
  SceneObject exitButton = module_->Get<ViewModels::TopBarViewModel>()->View()->btnPolygonExit->sceneObject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_->LevelType = c.range ? Models::LevelTypes::Polygon : Models::LevelTypes::City;
    // The cases share one rifle and one screen, so the button, the counter and the triggers are
    // put back first; a trigger left set by the previous row would otherwise be read as this row's
    // result.
    exitButton.SetActive(false);
    TopBar().Bullet.Value(-99);
    for (const char* trigger : {"Shoot", "Bolt", "Reload"}) Animator().ResetTrigger(trigger);
    Animator().Play(c.animatorState, c.normalizedTime);
    rifle_->gunState = c.state;
    rifle_->Clip = c.clip;
    rifle_->AmmoIn = c.ammoIn;
    rifle_->AmmoPack = c.ammoPack;
    rifle_->InfinityAmmo = c.infinity;
    // cooldowntime holds the game time of the last shot, so it is set back from the present. The
    // 20 s run above keeps it positive even for the rows with 10 s.
    rifle_->cooldowntime = float(engine::Time::time() - c.sinceShot);
    log_.Clear();

    // Called directly rather than through a frame, so exactly one step is taken and the animator
    // has no chance to use up a trigger before it is read below.
    rifle_->UpdateGun();

    EXPECT_EQ(rifle_->gunState, c.nextState);
    EXPECT_EQ(rifle_->Clip, c.nextClip);
    EXPECT_EQ(rifle_->AmmoIn, c.nextAmmoIn);
    EXPECT_EQ(rifle_->AmmoPack, c.nextAmmoPack);
    std::vector<std::string> triggers;
    for (const char* trigger : {"Shoot", "Bolt", "Reload"}) {
      if (Animator().GetBool(trigger)) triggers.push_back(trigger);
    }
    EXPECT_EQ(triggers, c.triggers);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(TopBar().Bullet.Value(), c.hud);
    EXPECT_EQ(exitButton.activeSelf(), c.exitShown);
    EXPECT_TRUE(outcomes_.empty());
  }
}

// The chambered round is part of Clip. From 3, the shots themselves take nothing off; the bolt
// after each one does, so Clip goes 3, 2, 1, 0 and the third bolt has no round left to bring in.
TEST_F(RifleTest, NShotsFireNBulletsAndTheNextCommandOnlyBuzzes) {
  Run(1);  // past the fire rate from the start
  rifle_->GunReset(3);
  for (int shot = 1; shot <= 3; ++shot) {
    SCOPED_TRACE("shot " + std::to_string(shot));
    holder_->Shoot();
    EXPECT_EQ(BulletsInScene(), std::size_t(shot));
    // Each pass raises two commands, one that fires and one that is refused: shot 2 makes the
    // count 3 and then 4.
    EXPECT_EQ(actions_, 2 * shot - 1);
    holder_->Shoot();  // at once again: refused while cooling, yet heard
    EXPECT_EQ(BulletsInScene(), std::size_t(shot));
    EXPECT_EQ(actions_, 2 * shot);
    Run(1.2);  // cooled and chambered
  }
  EXPECT_EQ(rifle_->Clip, 0);

  log_.Clear();
  holder_->Shoot();
  // Long enough for a shot to have cooled and the bolt to have moved on, so the unchanged bullet
  // count shows that the command was refused and not merely delayed.
  Run(1.2);
  EXPECT_EQ(BulletsInScene(), 3u);
  EXPECT_EQ(actions_, 7);
  EXPECT_TRUE(log_.Contains(engine::LogType::Info, "Haptics.play(Success)"));
  // Nothing in reserve and the last bullet still flies (100 s): the bolt waits, the level goes on.
  EXPECT_EQ(rifle_->gunState, 2);
  EXPECT_TRUE(outcomes_.empty());
}

// Here a blocked command is not heard at all: no action, no haptics, no bullet. That differs from
// a command during cooling, which is heard and refused by the rifle.
TEST_F(RifleTest, TheFireCommandReachesTheRifleOnlyWithGunControlAndTheScopeUp) {
  struct Case {
    const char* name;
    bool gunControl, scopeUp, rifle;
    bool fired;
  };
  const Case cases[] = {
      {"gun control, scope up", true, true, true, true},
      {"no gun control", false, true, true, false},
      {"scope hidden", true, false, true, false},
      {"no current rifle", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lets the shot of an earlier case cool down; the state is then set by hand to ready with a
    // round chambered, so only the condition under test can stop the shot.
    Run(2);
    rifle_->gunState = 0;
    rifle_->AmmoIn = 1;
    rifle_->Clip = 5;
    player_->isGunControl = c.gunControl;
    scope_.SetActive(c.scopeUp);
    // Kept so that the row without a current rifle can be undone before the next one.
    engine::Ref<Gun> current = holder_->CurrentGun;
    if (!c.rifle) holder_->CurrentGun.reset();
    std::size_t before = BulletsInScene();
    int heard = actions_;
    log_.Clear();

    holder_->Shoot();

    EXPECT_EQ(BulletsInScene(), before + (c.fired ? 1 : 0));
    EXPECT_EQ(actions_, heard + (c.fired ? 1 : 0));
    EXPECT_EQ(log_.Contains(engine::LogType::Info, "Haptics.play(Success)"), c.fired);
    holder_->CurrentGun = current;
    scope_.SetActive(true);
  }
}

// The magazine's last round is fired with nothing in reserve; the bolt comes round 0.8 s later.
TEST_F(RifleTest, RunningDryLosesTheLevelOnlyOnceTheLastShotIsDecided) {
  // The expected lists are compared whole, so they also catch an outcome raised twice. In the
  // first row the bullet is gone at 0.5 s, before the bolt at 0.8 s, and the loss is there by 1 s.
  // In the second it lives for 3 s, so nothing has happened at 1 s and the loss comes by 4 s. In
  // the third the win at 1.5 s comes first, and the bullet's end at 3 s must add no loss.
  struct Case {
    const char* name;
    float bulletLife;
    double winAt;  // < 0: nobody wins
    std::vector<bool> atOneSecond, atFourSeconds;
  };
  const Case cases[] = {
      {"the last bullet gone before the bolt: lost at the bolt", 0.5f, -1, {false}, {false}},
      {"the last bullet still flying at the bolt: lost when it is gone", 3.0f, -1, {}, {false}},
      {"the last bullet kills the last enemy: a win only", 3.0f, 1.5, {}, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An ended level cannot serve the next case, and outcomes_ has to start empty. The 2 s that
    // follow let the rifle settle before its magazine is set.
    NewLevel();
    Run(2);
    rifle_->LifeTimeBullet = c.bulletLife;
    // One round, already in the chamber, so the next shot is the last.
    rifle_->GunReset(1);
    holder_->Shoot();
    ASSERT_EQ(rifle_->gunState, 1);
    double elapsed = 0;
    // elapsed lives outside the lambda, so the second call goes on from 1 s instead of starting
    // over. The 1e-9 absorbs the rounding error of adding 0.02 many times, which could otherwise
    // cost or add a frame.
    auto runTo = [&](double until) {
      for (; elapsed + 1e-9 < until; elapsed += kFrame) {
        // The win is raised from a window one frame wide that opens at winAt, ahead of that
        // frame's step, so the rifle meets a level that is already won.
        if (c.winAt >= 0 && elapsed + 1e-9 >= c.winAt && elapsed < c.winAt + kFrame) level_->LevelCompleteState(true);
        engine_.RunFrame(kFrame);
      }
    };
    runTo(1.0);
    EXPECT_EQ(outcomes_, c.atOneSecond);
    runTo(4.0);
    EXPECT_EQ(outcomes_, c.atFourSeconds);
    // The bolt stops waiting whichever way the level ended, a win included.
    EXPECT_EQ(rifle_->gunState, 0);
  }
}

// A rewarded continue adds 3 to whatever the reset would give: 6 becomes 9, and the tutorial's 30
// becomes 33. The tutorial's amount needs both level 0 and the enabled flag.
TEST_F(RifleTest, TheResetRefillsFromThePlayerAndARewardedContinueAddsThreeOnce) {
  struct Case {
    const char* name;
    int lastLevel;
    bool tutorial, adSuccess;
    int clip;
  };
  const Case cases[] = {
      {"a later level", 4, true, false, 6},
      {"the first level as the tutorial", 0, true, false, 30},
      {"the first level without the tutorial", 0, false, false, 6},
      {"a rewarded continue", 4, true, true, 9},
      {"a rewarded continue on the tutorial", 0, true, true, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SetLastPlayedLevel(c.lastLevel);
    Managers::GameManager::Instance()->TutorialLevelEnabled = c.tutorial;
    Defeat().AdSuccess = c.adSuccess;
    // These values all differ from what a reset leaves, so the checks below cannot pass on
    // leftovers.
    rifle_->gunState = 3;
    rifle_->AmmoIn = 0;
    rifle_->sceneFieldOfView = 8;

    rifle_->GunReset();

    EXPECT_EQ(rifle_->Clip, c.clip);
    EXPECT_EQ(TopBar().Bullet.Value(), c.clip);
    EXPECT_EQ(rifle_->gunState, 0);
    EXPECT_EQ(rifle_->AmmoIn, 1);
    EXPECT_FLOAT_EQ(rifle_->sceneFieldOfView, 27);
    EXPECT_FALSE(Defeat().AdSuccess);
    // The first reset cleared AdSuccess, so the second gives the plain amount again, 9 - 3 = 6.
    rifle_->GunReset();
    EXPECT_EQ(rifle_->Clip, c.clip - (c.adSuccess ? 3 : 0)) << "the continue counts once";
  }
}

// The cooldown of about 0.8 s is measured in scaled time: at scale 0.1, 7 s of frames are 0.7 s of
// game time and still cooling, 9 s are 0.9 s and done. At scale 0 it never ends, however many
// frames run.
TEST_F(RifleTest, CooldownRunsOnGameTime) {
  struct Case {
    const char* name;
    double timeScale;
    double realSeconds;
    int state;
  };
  const Case cases[] = {
      {"normal time, 0.7 s", 1, 0.7, 1},
      {"normal time, 0.9 s", 1, 0.9, 0},
      {"bullet time 0.1, 7 s", 0.1, 7, 1},
      {"bullet time 0.1, 9 s", 0.1, 9, 0},
      {"paused, 30 s", 0, 30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to normal speed before waiting; at scale 0.1 these 2 s would be only 0.2 s of game
    // time, too little to finish the previous case's cooling and bolt.
    engine::Time::setTimeScale(1);
    Run(2);
    rifle_->GunReset(5);
    holder_->Shoot();
    engine::Time::setTimeScale(c.timeScale);
    Run(c.realSeconds);
    // Once cooled, the rifle may already be at the bolt (state 2) instead of ready, so everything
    // but cooling counts as 0.
    EXPECT_EQ(rifle_->gunState == 1 ? 1 : 0, c.state);
    // The pitch follows the time scale but stops at 0.5, so bullet time and pause both give 0.5.
    EXPECT_FLOAT_EQ(rifle_->audiosource->pitch(), std::max(0.5f, float(c.timeScale)));
  }
}

// A zoom that matches no clip, a weapon the shop lacks and a position past the end of the list all
// fall back to the first clip. With an empty list the shot is silent: SoundGunFire does not stand
// in for it.
TEST_F(RifleTest, TheShotSoundFollowsTheSelectedWeaponsZoom) {
  struct Case {
    const char* name;
    int zoom;  // 0: the shop has no such weapon
    std::size_t listLength;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"zoom 2", 2, 4, {"Fire x2"}},
      {"zoom 8", 8, 4, {"Fire x8"}},
      {"zoom 16", 16, 4, {"Fire x16"}},
      {"zoom 10: the first", 10, 4, {"Fire x2"}},
      {"not in the shop: the first", 0, 4, {"Fire x2"}},
      {"zoom 16 with a list of two: the first", 16, 2, {"Fire x2"}},
      {"an empty list: none", 4, 0, {}},
  };
  auto* shop = Managers::ShopManager::Instance();
  const std::vector<std::shared_ptr<engine::audio::SoundClip>> full = rifle_->SoundGunFireList;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shop->shopEntries.clear();
    if (c.zoom > 0) {
      auto weapon = std::make_shared<Models::WeaponItem>();
      weapon->zoomValue = c.zoom;
      Models::ShopItemModel entry;
      entry.item = engine::AssetRef<Models::ItemData>(std::shared_ptr<Models::ItemData>(weapon));
      // The key must equal the selected gun's id set below. For zoom 0 nothing is added, and the
      // selection then names a weapon the shop does not have.
      shop->shopEntries["7"] = entry;
    }
    PlayerData::SetSelectedGun("7");
    // Cut from the saved full list each time, since an earlier case may have left the rifle with a
    // shorter one.
    rifle_->SoundGunFireList.assign(full.begin(), full.begin() + std::ptrdiff_t(c.listLength));
    Run(2);
    rifle_->GunReset(5);
    log_.Clear();
    // No frame runs between the shot and the check, so the bolt's sounds cannot mix with the
    // shot's.
    holder_->Shoot();
    EXPECT_EQ(Sounds(), c.sounds);
  }
}

TEST_F(RifleTest, TheGuiPassSetsTheScopesFieldOfViewAfterTheStepMovedItBack) {
  // In this frame the camera ends at 10 although it rests at 60, so the GUI pass must have had the
  // last word.
  rifle_->sceneFieldOfView = 10;
  engine_.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(camera_->fieldOfView(), 10);
  EXPECT_FLOAT_EQ(engine::GuiStyle::Label().fontSize, 24);

  // With the camera switched off the pass leaves it: the step's tenth of the way back shows.
  camera_->setEnabled(false);
  engine_.RunFrame(kFrame);
  // The step starts from the 10 left by the first frame and adds a tenth of the remaining 50,
  // which gives 15.
  EXPECT_FLOAT_EQ(camera_->fieldOfView(), 10 + (60 - 10) / 10.0f);
}

TEST_F(RifleTest, ARifleDestroyedBeforeAShotIsNotCalledAndARifleWithoutARigListensToNothing) {
  GunMecanim* second = AddRifle("Second rifle");
  Run(1);
  // Set by hand so that the shot below goes to the first rifle, whichever one the holder held
  // after the second was added.
  holder_->CurrentGun = rifle_;
  SceneObject::Destroy(second->sceneObject());
  // The frame lets the destruction take effect before the shot.
  engine_.RunFrame(kFrame);
  holder_->Shoot();  // raises ShootAction: the destroyed rifle must not hear it
  EXPECT_EQ(actions_, 1);
  EXPECT_EQ(BulletsInScene(), 1u);

  // The scope, the holder and the first rifle hang below the rig, so their pointers are not used
  // after this.
  SceneObject::Destroy(player_->sceneObject());
  engine_.RunFrame(kFrame);
  EXPECT_FALSE(Controller::PlayerController::player);
  log_.Clear();
  // Created active and without a scope; the error is expected at once, before any frame has run.
  SceneObject::Create("Loose rifle").AddComponent<GunMecanim>();
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "[Gun] Loose rifle: there is no player rig; the rifle hears no fire command"));
}

// The rifle and its scope stay at the origin, unturned, so positive z is ahead and negative z
// behind. Both the layer and the distance must fit: layer 3 at 2100 is too far, and layer 0 at 50
// is near enough but not human.
TEST_F(RifleTest, IsHumanLooksForLayerThreeWithinTwoThousandUnits) {
  struct Case {
    const char* name;
    int layer;
    float distance;
    bool human;
  };
  const Case cases[] = {
      {"layer 3 ahead", 3, 50, true},
      {"layer 0 ahead", 0, 50, false},
      {"layer 3 beyond 2000", 3, 2100, false},
      {"layer 3 behind", 3, -50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject target = SceneObject::Create("Target");
    target.setLayer(c.layer);
    target.transform().setPosition({0, 0, c.distance});
    target.AddComponent<engine::physics::BoxShape>();
    EXPECT_EQ(rifle_->IsHuman(), c.human);
    // Removed immediately rather than with Destroy, because no frame runs between the cases and a
    // leftover target could be found by the next one.
    SceneObject::DestroyNow(target);
  }
}

}  // namespace
