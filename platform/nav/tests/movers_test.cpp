/*
 * Checks movement along waypoints and along a spline by running frames and comparing positions,
 * indices and recorded arrivals. In the fixture, Rig comes before BindEvents, which writes into
 * the mover Rig makes, and SetPath then sets the mover walking. A bound arrival travels from the
 * waypoint's event, by message name, to a recorder on the mover's own object, which can stop or
 * pause the mover from inside that call. The fixture's frames count as a thirtieth of a second, so
 * expected distances follow from speed, time scale and frame count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/LibraryTypes.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/ObjectFile.h"
#include "platform/nav/SplineMover.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "platform/nav/tests/NavScene.h"

namespace engine::nav {
namespace {

using testing::NavScene;

// Records the arrivals a waypoint's event reports, and can stop or pause the mover there.
struct Arrivals : Component {
  // Grows over the whole life of the component: a new path does not empty it, so later checks
  // count earlier arrivals too.
  std::vector<int> reached;
  float pauseFor = -1;  // >= 0: Pause(pauseFor) on arrival; < 0: nothing
  bool stop = false;
  // Looks the mover up on its own object at each call and uses it unchecked, so stop and pauseFor
  // need a WaypointMover beside this component.
  void Reached(int index) {
    reached.push_back(index);
    auto* mover = FindComponent<WaypointMover>();
    if (stop) mover->Stop();
    if (pauseFor >= 0) mover->Pause(pauseFor);
  }
  // BindEvents and the level data name this message by its string, so a rename has to reach them
  // as well.
  static void DeclareMessages(MessageList& messages) { messages.Add("Reached", &Arrivals::Reached); }
};

class MoverTest : public ::testing::Test, protected NavScene {
 protected:
  // Runs once before the suite's first test: the message lets events call Reached by name, and the
  // library entry lets level data create Arrivals by type name.
  static void SetUpTestSuite() {
    RegisterMessages<Arrivals>();
    RegisterLibrary("platform_nav_tests", [](LibraryTypes& types) { types.Component<Arrivals>(); });
  }

  // A path along x: waypoints at x = 2, 4, 6, ... on the floor, the rig at the origin.
  WaypointPath* Path(int count) {
    // The mode test finds this object again by its name to destroy it between cases.
    SceneObject object = SceneObject::Create("Path");
    std::vector<Transform> points;
    for (int i = 0; i < count; ++i) {
      SceneObject point = SceneObject::Create("Point " + std::to_string(i));
      point.transform().SetParent(object.transform());
      point.transform().setPosition({2.0f * float(i + 1), 0, 0});
      points.push_back(point.transform());
    }
    auto* path = object.AddComponent<WaypointPath>();
    path->setWaypoints(points);
    return path;
  }
  void Rig() {
    SceneObject rig = SceneObject::Create("Rig");
    mover = rig.AddComponent<WaypointMover>();
    arrivals = rig.AddComponent<Arrivals>();
  }
  // Event i carries i as its argument, so the recorded numbers are waypoint indices.
  void BindEvents(int count) {
    mover->events().resize(std::size_t(count));
    for (int i = 0; i < count; ++i) mover->events()[std::size_t(i)].AddCall(mover->sceneObject(), "Reached", i);
  }
  float X() const { return mover->transform().position().x; }

  // Both stay null until Rig runs; the level data test leaves them so and finds its components by
  // object name.
  WaypointMover* mover = nullptr;
  Arrivals* arrivals = nullptr;
};

TEST_F(MoverTest, EachWaypointsEventFiresOnceInOrderInEveryMode) {
  struct Case {
    WaypointLoop loop;
    std::vector<int> reached;
  };
  // Loop goes from the last waypoint to the first, while PingPong turns round and reports each end
  // once per visit: 2 is followed by 1, not by a second 2.
  for (const Case& test : {Case{WaypointLoop::Once, {0, 1, 2}}, Case{WaypointLoop::Loop, {0, 1, 2, 0, 1, 2, 0}},
                           Case{WaypointLoop::PingPong, {0, 1, 2, 1, 0, 1, 2}}}) {
    SCOPED_TRACE(int(test.loop));
    Rig();
    mover->setLoopType(test.loop);
    mover->ChangeSpeed(4);
    BindEvents(3);
    mover->SetPath(Path(3));
    // Loop and PingPong have no end, so the wait stops at the expected count. PingPong's seven
    // legs of 2 units at speed 4 take 3.5 s, about 105 frames, well inside the limit of 600.
    FramesUntil([&] { return arrivals->reached.size() >= test.reached.size(); }, 600);
    EXPECT_EQ(arrivals->reached, test.reached);
    if (test.loop == WaypointLoop::Once) {
      Frames(30);
      EXPECT_EQ(arrivals->reached.size(), 3u);  // it stands at the last one
      EXPECT_FLOAT_EQ(X(), 6);
      EXPECT_EQ(mover->currentPoint(), 2);
    }
    SceneObject::Destroy(mover->sceneObject());
    // The next case makes its own path of the same name, so this one goes first.
    SceneObject::Destroy(SceneObject::Find("Path"));
    Frames(1);
  }
}

TEST_F(MoverTest, AnArrivalHandlerThatStopsHoldsTheMoverAtThatWaypointHeadingForTheNext) {
  Rig();
  arrivals->stop = true;
  BindEvents(3);
  mover->SetPath(Path(3));
  FramesUntil([&] { return !arrivals->reached.empty(); }, 300);
  Frames(30);
  EXPECT_FLOAT_EQ(X(), 2);
  // The index has already moved on although the mover still stands at waypoint 0, so StartMove
  // continues to waypoint 1 without reporting 0 again.
  EXPECT_EQ(mover->currentPoint(), 1);
  EXPECT_EQ(mover->next().sceneObject().name(), "Point 1");
  mover->StartMove();
  FramesUntil([&] { return arrivals->reached.size() == 2; }, 300);
  EXPECT_FLOAT_EQ(X(), 4);
}

TEST_F(MoverTest, PauseAndChangeSpeedKeepToScaledTime) {
  Rig();
  mover->ChangeSpeed(1);
  // A tiny arrival distance keeps the measured walk at the full 2 units, so the timing below rests
  // on speed and time scale alone.
  mover->setArrivalDistance(0.001f);
  arrivals->pauseFor = 2;
  BindEvents(2);
  mover->SetPath(Path(2));
  // 2 units at speed 1: arrives after 2 s of game time, however the time scale turns.
  Time::setTimeScale(0.5);
  int frames = FramesUntil([&] { return !arrivals->reached.empty(); }, 1000);
  // About 120 frames: 120 / 30 * 0.5 = 2 s. The tolerance of 0.05 s allows three frames either
  // way.
  EXPECT_NEAR(frames / 30.0 * 0.5, 2.0, 0.05);
  // Paused 2 s of game time at waypoint 0: at time scale 2 that is 1 s.
  Time::setTimeScale(2);
  // The pause spans 30 frames here, so after 29 the mover must still stand, and two more take it
  // past the end.
  Frames(29);
  EXPECT_FLOAT_EQ(X(), 2);
  Frames(2);
  EXPECT_GT(X(), 2);
  // Twice the speed, time scale 0 holds it, then on at 1.
  mover->ChangeSpeed(2);
  Time::setTimeScale(0);
  float held = X();
  Frames(30);
  EXPECT_FLOAT_EQ(X(), held);
  Time::setTimeScale(1);
  Frames(15);
  // 15 frames are half a second, 1 unit at speed 2. That ends short of waypoint 1 at x = 4, where
  // the handler would pause the mover again.
  EXPECT_NEAR(X(), held + 1.0f, 0.02f);
  // A pause of 0 holds until StartMove.
  mover->Pause(0);
  held = X();
  Frames(60);
  EXPECT_FLOAT_EQ(X(), held);
  mover->StartMove();
  Frames(3);
  EXPECT_GT(X(), held);
}

// Path, index and events are dropped together, so events have to be bound again before another
// path can report arrivals.
TEST_F(MoverTest, RestartWaypointAfterStopForgetsThePathAndItsEvents) {
  Rig();
  BindEvents(3);
  mover->SetPath(Path(3));
  FramesUntil([&] { return arrivals->reached.size() == 2; }, 300);
  mover->Stop();
  mover->RestartWaypoint();
  EXPECT_EQ(mover->currentPoint(), 0);
  EXPECT_EQ(mover->path(), nullptr);
  EXPECT_TRUE(mover->events().empty());
  EXPECT_FALSE(mover->next());
  float held = X();
  mover->StartMove();  // nothing to follow
  Frames(30);
  EXPECT_FLOAT_EQ(X(), held);
  // A new path starts from its first waypoint, without the old events.
  mover->SetPath(Path(2));
  FramesUntil([&] { return X() >= 4; }, 300);
  EXPECT_EQ(arrivals->reached, (std::vector<int>{0, 1}));
}

TEST_F(MoverTest, APathOfOnePointAndAnEmptyPath) {
  Rig();
  BindEvents(1);
  mover->setLoopType(WaypointLoop::Loop);
  mover->SetPath(Path(1));
  Frames(60);
  // Even in Loop mode a single waypoint reports one arrival; the mover does not arrive again at
  // the place where it stands.
  EXPECT_EQ(arrivals->reached, (std::vector<int>{0}));
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_EQ(mover->next().sceneObject().name(), "Point 0");

  SceneObject empty = SceneObject::Create("Empty");
  // With no waypoints there is no next transform and the index is 0; StartMove must leave the
  // mover where the last path ended, at x = 2.
  mover->SetPath(empty.AddComponent<WaypointPath>());
  Frames(10);
  EXPECT_EQ(mover->currentPoint(), 0);
  EXPECT_FALSE(mover->next());
  mover->StartMove();
  Frames(10);
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_EQ(arrivals->reached.size(), 1u);
}

TEST_F(MoverTest, WalksOverItsAgentAroundWhatStandsInTheWay) {
  AddBox("Wall", {5, 1, 0}, {1, 2, 6});
  ASSERT_TRUE(surface->Build());
  Rig();
  // The test never links the two components: having the agent on the mover's object is enough for
  // the walk to go over the mesh.
  auto* agent = mover->sceneObject().AddComponent<NavigationAgent>();
  BindEvents(1);
  SceneObject path = SceneObject::Create("Path");
  SceneObject point = SceneObject::Create("Beyond");
  point.transform().setPosition({10, 0, 0});
  path.AddComponent<WaypointPath>()->setWaypoints({point.transform()});
  mover->ChangeSpeed(5);
  mover->SetPath(path.FindComponent<WaypointPath>());
  float widest = 0;
  FramesUntil([&] {
    widest = std::max(widest, std::fabs(mover->transform().position().z));
    return !arrivals->reached.empty();
  });
  EXPECT_EQ(arrivals->reached, (std::vector<int>{0}));
  // The wall covers z from -3 to 3 across the straight line at z = 0, so a mover that ignored the
  // mesh would keep widest near 0.
  EXPECT_GT(widest, 3.0f);  // round the wall's end
  EXPECT_NEAR(X(), 10, 0.2f);
  EXPECT_FLOAT_EQ(agent->speed(), 5);
}

// The arguments 10 and 11 differ from the waypoint indices, which shows that the recorded values
// come from the file's events.
TEST_F(MoverTest, LevelDataCarriesTheSurfacePathAndMoverWithItsEvents) {
  auto file = ObjectFile::Read(Json::parse(R"({"objects": [{"name": "Level", "children": [
    {"name": "Route", "components": [{"type": "WaypointPath", "fields": {"waypoints": ["Level/Route/A", "Level/Route/B"]}}],
     "children": [{"name": "A", "transform": {"position": [1, 0, 0]}},
                  {"name": "B", "transform": {"position": [1, 0, 2]}}]},
    {"name": "Walker", "components": [
      {"type": "Arrivals"},
      {"type": "WaypointMover", "fields": {"speed": 2, "loopType": "PingPong", "path": "Level/Route",
        "events": [{"calls": [{"target": "Level/Walker", "message": "Reached", "argument": "Int", "intValue": 10}]},
                   {"calls": [{"target": "Level/Walker", "message": "Reached", "argument": "Int", "intValue": 11}]}]}}]},
    {"name": "Ground", "components": [{"type": "NavigationSurface", "fields": {"agentRadius": 0.3, "cellSize": 0.2}}]}
  ]}]})"), "test level");
  ASSERT_TRUE(file);
  Instantiate(*file);
  auto* walker = SceneObject::Find("Walker").FindComponent<WaypointMover>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FLOAT_EQ(walker->speed(), 2);
  EXPECT_EQ(walker->loopType(), WaypointLoop::PingPong);
  EXPECT_FLOAT_EQ(SceneObject::Find("Ground").FindComponent<NavigationSurface>()->agentRadius(), 0.3f);
  walker->StartMove();
  auto* seen = SceneObject::Find("Walker").FindComponent<Arrivals>();
  FramesUntil([&] { return seen->reached.size() >= 3; }, 600);
  EXPECT_EQ(seen->reached, (std::vector<int>{10, 11, 10}));
}

// Runs on its own Engine instead of the fixture, so the test picks the length of each frame.
TEST(SplineMoverTest, GoesThroughItsControlPointsAtItsSpeed) {
  Engine engine;
  std::vector<Transform> points;
  for (Vector3 at : {Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{10, 0, 10}, Vector3{0, 0, 10}}) {
    SceneObject point = SceneObject::Create("Control");
    point.transform().setPosition(at);
    points.push_back(point.transform());
  }
  auto* truck = SceneObject::Create("Truck").AddComponent<SplineMover>();
  truck->setControlPoints(points);
  float length = truck->length();
  EXPECT_GT(length, 30.0f);  // at least the three straight legs
  EXPECT_LT(length, 34.0f);
  // Through each control point, and nowhere far off the legs between them.
  EXPECT_LT(Vector3::Distance(truck->PointAt(0), points[0].position()), 1e-4f);
  EXPECT_LT(Vector3::Distance(truck->PointAt(length), points[3].position()), 1e-4f);
  float nearestToCorner = 100;
  // Samples lie 0.05 apart, so a curve through the corner has one within 0.025 of it along the
  // way.
  for (float way = 0; way <= length; way += 0.05f) nearestToCorner = std::min(nearestToCorner, Vector3::Distance(truck->PointAt(way), {10, 0, 0}));
  EXPECT_LT(nearestToCorner, 0.05f);

  // Speed 0 stands; speed 2 goes 2 units a second of game time, facing along the curve.
  engine.RunFrame(0.5);
  EXPECT_FLOAT_EQ(truck->distance(), 0);
  truck->setSpeed(2);
  Time::setTimeScale(0.5);
  // One second at time scale 0.5 is half a second of game time, 1 unit at speed 2.
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 30);
  EXPECT_NEAR(truck->distance(), 1.0f, 1e-3f);
  EXPECT_NEAR(truck->transform().position().x, 1.0f, 0.05f);
  EXPECT_GT(truck->transform().forward().x, 0.95f);
  // An open curve holds the mover at its end; a closed one goes round.
  truck->setDistance(length - 0.1f);
  // These frames would cover 1 unit with only 0.1 left, so the distance must be held at the
  // length.
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 30);
  EXPECT_FLOAT_EQ(truck->distance(), length);
  EXPECT_LT(Vector3::Distance(truck->transform().position(), points[3].position()), 1e-3f);
  truck->setLoop(true);
  float closedLength = truck->length();
  // Closing the curve adds the leg from (0, 0, 10) back to the origin, 10 units if straight.
  EXPECT_GT(closedLength, length + 9);
  truck->setDistance(closedLength - 0.5f);
  // Two seconds at half time scale cover 2 units: 0.5 to the seam and 1.5 beyond it.
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 30);
  EXPECT_NEAR(truck->distance(), 1.5f, 1e-2f);
}

}  // namespace
}  // namespace engine::nav
