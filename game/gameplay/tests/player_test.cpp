#include "game/gameplay/player/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/WPBehaviour.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/UIManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;

constexpr double kFrame = 0.02;

// The player rig with its waypoint mover, scope object, body and the screen manager's crosshair,
// and a level of our own.
class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() : engine_(gameplay_testing::ShippedContent()) {
    ui_ = SceneObject::Create("Game").AddComponent<Managers::UIManager>();
    ui_->crossHair = SceneObject::Create("CrossHair");
    ui_->crossHair.SetActive(false);
    rig_ = SceneObject::Create("Player");
    rig_.setTag("Player");
    mover_ = rig_.AddComponent<engine::nav::WaypointMover>();
    player_ = rig_.AddComponent<Controller::PlayerController>();
    player_->fpsModObject = SceneObject::Create("Scope");
    player_->fpsModObject.transform().SetParent(rig_.transform());
    player_->fpsModObject.SetActive(false);
    player_->tpsCharacter = SceneObject::Create("Body");
    player_->tpsCharacter.transform().SetParent(rig_.transform());
    level_ = SceneObject::Create("Level_3").AddComponent<LevelBehaviour>();
  }

  // A path of `waypoints` points under the level and `templates` cover templates, each cover's
  // event calling "CoverInitiate" on itself.
  Controller::WPController* MakePath(int waypoints, int templates) {
    SceneObject pathObject = SceneObject::Create("Path");
    pathObject.transform().SetParent(level_->transform());
    auto* path = pathObject.AddComponent<engine::nav::WaypointPath>();
    std::vector<engine::Transform> points;
    for (int i = 0; i < waypoints; ++i) {
      SceneObject point = SceneObject::Create("Waypoint " + std::to_string(i));
      point.transform().SetParent(pathObject.transform());
      point.transform().setPosition({0, 0, float(10 * i)});
      points.push_back(point.transform());
    }
    path->setWaypoints(points);
    auto* setUp = pathObject.AddComponent<Controller::WPController>();
    auto cover = [&](const std::string& name) {
      SceneObject object = SceneObject::Create(name);
      object.transform().SetParent(level_->transform());
      auto* made = object.AddComponent<Controller::Cover>();
      made->coverOffset = {0, 0, 1};
      made->eventCover.AddCall(object, "CoverInitiate");
      return made;
    };
    for (int i = 0; i < templates; ++i) setUp->CoverTemplateList.emplace_back(cover("Cover " + std::to_string(i)));
    setUp->dummyCoverTemplate = cover("Dummy cover");
    return setUp;
  }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::LogCapture log_;
  Managers::UIManager* ui_ = nullptr;
  SceneObject rig_;
  engine::nav::WaypointMover* mover_ = nullptr;
  Controller::PlayerController* player_ = nullptr;
  LevelBehaviour* level_ = nullptr;
};

TEST_F(PlayerTest, TheRigIsThePlayerUntilItIsDestroyed) {
  EXPECT_EQ(Controller::PlayerController::player.get(), player_);
  SceneObject::Destroy(rig_);
  engine_.RunFrame(kFrame);
  EXPECT_FALSE(Controller::PlayerController::player);
}

// Each view switch from the scope up, with gun control: right after it starts and after its wait.
TEST_F(PlayerTest, TheViewSwitchesShowTheScopeOrTheBodyAfterTheirWait) {
  struct View {
    bool gunControl, scope, body, crosshair;
  };
  struct Case {
    const char* name;
    engine::Routine (*start)(Controller::PlayerController*);
    bool range;
    View atOnce, afterWait;
  };
  using Rig = Controller::PlayerController;
  const Case cases[] = {
      {"back to third person", [](Rig* rig) { return rig->OpenTps(1); }, false, {false, true, false, true},
       {false, false, true, false}},
      {"back to third person on the range", [](Rig* rig) { return rig->OpenTps(1); }, true, {true, true, false, true},
       {true, false, true, false}},
      {"third person after a defeat", [](Rig* rig) { return rig->DeadTps(1); }, false, {false, true, false, true},
       {false, false, true, true}},
      {"third person after a bonus", [](Rig* rig) { return rig->bonusShowTps(1); }, false, {true, true, false, true},
       {false, false, true, false}},
  };
  auto* levels = SceneObject::Create("Levels").AddComponent<Managers::LevelManager>();
  levels->CurrentLevel = level_;
  auto view = [&] {
    return View{player_->isGunControl, player_->fpsModObject.activeSelf(), player_->tpsCharacter.activeSelf(),
                ui_->crossHair.activeSelf()};
  };
  auto expect = [](const View& seen, const View& expected) {
    EXPECT_EQ(seen.gunControl, expected.gunControl);
    EXPECT_EQ(seen.scope, expected.scope);
    EXPECT_EQ(seen.body, expected.body);
    EXPECT_EQ(seen.crosshair, expected.crosshair);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_->LevelType = c.range ? Models::LevelTypes::Polygon : Models::LevelTypes::City;
    player_->isGunControl = true;
    player_->StartRoutine(player_->FPSOpen());
    engine_.RunFor(0.3, kFrame);
    ASSERT_TRUE(player_->fpsModObject.activeSelf());
    ASSERT_FALSE(player_->tpsCharacter.activeSelf());
    ASSERT_TRUE(ui_->crossHair.activeSelf());

    player_->StartRoutine(c.start(player_));
    {
      SCOPED_TRACE("at once");
      expect(view(), c.atOnce);
    }
    engine_.RunFor(1.1, kFrame);
    {
      SCOPED_TRACE("after the wait");
      expect(view(), c.afterWait);
    }
  }
}

TEST_F(PlayerTest, ThePathSetUpPlacesACoverAtEveryWaypointAndBindsTheMoversEvents) {
  struct Case {
    const char* name;
    int waypoints, templates;
    std::size_t templatesLeft;
    bool templatesRanOut;
  };
  const Case cases[] = {
      {"4 waypoints, 5 templates", 4, 5, 2, false},
      {"6 waypoints, 3 templates: they serve again", 6, 3, 1, true},
      {"1 waypoint: the dummy only", 1, 2, 2, false},
      {"no templates: the dummy everywhere", 3, 0, 0, false},
      {"no waypoints", 0, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_ = SceneObject::Create("Level_3").AddComponent<LevelBehaviour>();
    Controller::WPController* setUp = MakePath(c.waypoints, c.templates);
    mover_->RestartWaypoint();
    log_.Clear();

    setUp->ManageWaypoint();

    ASSERT_EQ(setUp->coverIniList.size(), std::size_t(c.waypoints));
    EXPECT_EQ(setUp->coverTempList.size(), c.templatesLeft);
    EXPECT_EQ(log_.ContainsFragment("[WPBehaviour] Level_3: no cover template left for waypoint 3"), c.templatesRanOut);
    std::set<std::string> firstPlaced;
    for (int i = 0; i < c.waypoints; ++i) {
      SCOPED_TRACE("waypoint " + std::to_string(i));
      CoverBehaviour* cover = setUp->coverIniList[std::size_t(i)].get();
      ASSERT_TRUE(cover);
      EXPECT_EQ(cover->transform().parent(), setUp->waypointList[std::size_t(i)]);
      EXPECT_EQ(cover->transform().localPosition(), engine::Vector3(0, 0, 1));
      const std::string name = cover->name();
      if (i == c.waypoints - 1 || c.templates == 0) {
        EXPECT_EQ(name, "Dummy cover");
      } else {
        EXPECT_NE(name, "Dummy cover");
        if (i < c.templates) {
          EXPECT_TRUE(firstPlaced.insert(name).second) << name << " twice before the templates ran out";
        }
      }
      ASSERT_GT(mover_->events().size(), std::size_t(i));
      ASSERT_EQ(mover_->events()[std::size_t(i)].calls().size(), 1u);
      EXPECT_EQ(mover_->events()[std::size_t(i)].calls()[0].target, cover->sceneObject()) << "the copy's own event";
    }
    EXPECT_EQ(mover_->path(), setUp->FindComponent<engine::nav::WaypointPath>());
    EXPECT_EQ(level_->playerWaypoint.get(), nullptr) << "only the level's initiation keeps it";
    SceneObject::Destroy(level_->sceneObject());
    engine_.RunFrame(kFrame);
  }
}

TEST_F(PlayerTest, TheLevelSetsUpItsPathAndDisposingItRestartsTheRigsMover) {
  Controller::WPController* setUp = MakePath(3, 3);
  auto* levels = SceneObject::Create("Levels").AddComponent<Managers::LevelManager>();
  levels->CurrentLevel = level_;
  level_->LevelInitiate();
  EXPECT_EQ(level_->playerWaypoint.get(), setUp);
  EXPECT_EQ(mover_->events().size(), 3u);
  ASSERT_TRUE(mover_->path());

  levels->DisposeLevel();
  EXPECT_FALSE(mover_->path());
  EXPECT_TRUE(mover_->events().empty());
  EXPECT_EQ(mover_->currentPoint(), 0);
}

TEST_F(PlayerTest, TheRangesFirstVisitHoldsTheGunForFourSecondsWithTheRangeCamera) {
  SceneObject followObject = SceneObject::Create("TpsCam");
  auto* follow = followObject.AddComponent<Miscellaneous::Camera::CameraFollow>();
  follow->setEnabled(false);
  player_->isGunControl = true;
  Models::PlayerData::SetDidPolygonOpen(false);

  level_->LevelPolygonInitiate();
  EXPECT_FALSE(player_->isGunControl);
  EXPECT_EQ(follow->Offset, engine::Vector3(-1.12f, -0.66f, 0.14f));
  engine_.RunFor(3.9, kFrame);
  EXPECT_FALSE(player_->isGunControl);
  engine_.RunFor(0.2, kFrame);
  EXPECT_TRUE(player_->isGunControl);
  EXPECT_TRUE(follow->enabled());

  // A later visit leaves the gun control as it is.
  follow->Offset = {};
  level_->LevelPolygonInitiate();
  EXPECT_TRUE(player_->isGunControl);
  EXPECT_EQ(follow->Offset, engine::Vector3(-1.12f, -0.66f, 0.14f));
}

}  // namespace
