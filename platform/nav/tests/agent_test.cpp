#include "platform/nav/NavigationAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/tests/NavScene.h"

namespace engine::nav {
namespace {

using testing::NavScene;

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class AgentTest : public ::testing::Test, protected NavScene {};

TEST_F(AgentTest, TheSameDestinationAgainKeepsThePathAndANewOneIsSearched) {
  ASSERT_TRUE(surface->Build());
  NavigationAgent* agent = AddAgent("Walker", {-6, 0, 0});
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));  // while the search is pending: still pending
  EXPECT_TRUE(agent->pathPending());
  Frames(10);
  ASSERT_TRUE(agent->hasPath());
  const float left = agent->remainingDistance();
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_FALSE(agent->pathPending());
    Frames(1);
  }
  EXPECT_LT(agent->remainingDistance(), left - 1);
  ASSERT_TRUE(agent->SetDestination({6, 0, 4}));
  EXPECT_TRUE(agent->pathPending());
  // Cleared, the same point is asked for anew.
  Frames(1);
  agent->ClearPath();
  ASSERT_TRUE(agent->SetDestination({6, 0, 4}));
  EXPECT_TRUE(agent->pathPending());
}

TEST_F(AgentTest, WalksAroundAWallToItsDestinationWithThePathStateAlongTheWay) {
  // A wall across the straight line, open at its ends.
  AddBox("Wall", {0, 1, 0}, {1, 2, 20});
  ASSERT_TRUE(surface->Build());
  NavigationAgent* agent = AddAgent("Walker", {-6, 0, 0});
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);

  Vector3 goal{6, 0, 0};
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  Frames(1);
  EXPECT_FALSE(agent->pathPending());
  ASSERT_TRUE(agent->hasPath());
  // Round the wall's end at z = +-10: far longer than the 12 units straight across.
  float first = agent->remainingDistance();
  EXPECT_GT(first, 2 * std::sqrt(36.0f + 100.0f) - 1.5f);

  float farthestFromLine = 0;
  float facing = 1;  // the least cosine between the agent's forward and its way while it walks fast
  float last = first;
  bool shrinking = true;
  int frames = FramesUntil([&] {
    float left = agent->remainingDistance();
    shrinking = shrinking && left <= last + 0.05f;
    last = left;
    farthestFromLine = std::max(farthestFromLine, std::fabs(agent->transform().position().z));
    Vector3 velocity = agent->velocity();
    if (agent->transform().position().x > 2 && velocity.magnitude() > 2) {
      facing = std::min(facing, Vector3::Dot(agent->transform().forward(), velocity.normalized()));
    }
    return left < 0.05f && agent->velocity().magnitude() < 0.05f;
  });
  EXPECT_LT(frames, 3000);
  EXPECT_TRUE(shrinking);
  EXPECT_GT(farthestFromLine, 9.5f);  // it went round the end, not through
  EXPECT_LT(Flat(agent->transform().position(), goal), 0.1f);
  EXPECT_TRUE(agent->hasPath());
  // It turned to its way of walking.
  EXPECT_GT(facing, 0.9f);
}

TEST_F(AgentTest, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
  // A closed room, walls 1 thick at x = 8 and 16, z = 6 and 14; the goal is near its west wall.
  AddBox("West", {8, 1, 10}, {1, 2, 9});
  AddBox("East", {16, 1, 10}, {1, 2, 9});
  AddBox("North", {12, 1, 14}, {9, 2, 1});
  AddBox("South", {12, 1, 6}, {9, 2, 1});
  ASSERT_TRUE(surface->Build());
  NavigationAgent* agent = AddAgent("Walker", {0, 0, 10});

  ASSERT_TRUE(agent->SetDestination({9.5f, 0, 10}));
  int frames = FramesUntil([&] { return !agent->pathPending() && agent->velocity().magnitude() < 0.01f; }, 3000);
  EXPECT_LT(frames, 3000);
  Vector3 at = agent->transform().position();
  // Outside the west wall, level with the goal: the mesh's rim is the wall's face (7.5) less the
  // radius the mesh keeps off walls, and the agent stands a radius inside the rim so as to settle.
  EXPECT_NEAR(at.x, 7.5f - surface->agentRadius() - agent->radius(), 0.35f);
  EXPECT_NEAR(at.z, 10, 0.5f);
  EXPECT_LT(agent->remainingDistance(), 0.1f);

  NavigationPath path = surface->CalculatePath({0, 0, 10}, {9.5f, 0, 10});
  EXPECT_EQ(path.status, PathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().x, 7.5f - surface->agentRadius(), 0.35f);
  EXPECT_NEAR(path.corners.back().z, 10, 0.5f);
  EXPECT_EQ(surface->CalculatePath({0, 0, 10}, {-5, 0, 0}).status, PathStatus::Complete);
  EXPECT_EQ(surface->CalculatePath({0, 0, 10}, {0, 0, 500}).status, PathStatus::Invalid);
}

TEST_F(AgentTest, StopsShortOfTheEndByTheStoppingDistance) {
  ASSERT_TRUE(surface->Build());
  for (float stopping : {0.0f, 1.0f, 3.0f}) {
    SCOPED_TRACE(stopping);
    NavigationAgent* agent = AddAgent("Walker", {-10, 0, 0});
    agent->setStoppingDistance(stopping);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    FramesUntil([&] { return !agent->pathPending() && agent->velocity().magnitude() < 0.01f; }, 10);
    FramesUntil([&] { return agent->velocity().magnitude() < 0.01f; });
    Frames(30);
    EXPECT_NEAR(agent->remainingDistance(), stopping, 0.15f);
    EXPECT_NEAR(agent->transform().position().x, 10 - stopping, 0.15f);
    EXPECT_TRUE(agent->hasPath());
    SceneObject::Destroy(agent->sceneObject());
    Frames(1);
  }
}

TEST_F(AgentTest, ARebuiltSurfaceKeepsAWalkingAgentOnItsWay) {
  ASSERT_TRUE(surface->Build());
  NavigationAgent* agent = AddAgent("Walker", {-10, 0, 0});
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  Frames(30);
  Vector3 before = agent->transform().position();
  ASSERT_GT(before.x, -9.0f);
  ASSERT_LT(before.x, 9.0f);

  // A crate dropped on the line; the mesh is made again under the walking agent.
  AddBox("Crate", {4, 0.5f, 0}, {2, 1, 2});
  surface->RemoveData();
  EXPECT_FALSE(agent->isOnNavMesh());
  ASSERT_TRUE(surface->Build());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(Flat(agent->transform().position(), before), 0.05f);

  float nearestToCrate = 100;
  FramesUntil([&] {
    Vector3 at = agent->transform().position();
    nearestToCrate = std::min(nearestToCrate, Flat(at, {4, 0, 0}));
    return Flat(at, {10, 0, 0}) < 0.1f;
  });
  EXPECT_LT(Flat(agent->transform().position(), {10, 0, 0}), 0.1f);
  EXPECT_GT(nearestToCrate, 1.0f + agent->radius() - 0.1f);
}

// A character turned each frame by its own code (to face a target) walks on at its speed; one
// moved from outside is taken there.
TEST_F(AgentTest, ATurnFromOutsideKeepsTheAgentWalkingAndAMoveTakesItThere) {
  ASSERT_TRUE(surface->Build());
  NavigationAgent* agent = AddAgent("Walker", {-10, 0, 0});
  agent->setSpeed(2);
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  Frames(30);  // up to speed
  const Vector3 before = agent->transform().position();
  for (int frame = 0; frame < 30; ++frame) {
    agent->transform().setRotation(Quaternion::Euler(0, float(frame) * 7, 0));
    Frames(1);
  }
  EXPECT_NEAR(agent->transform().position().x - before.x, 2.0f, 0.1f) << "1 s at 2 units a second";

  agent->transform().setPosition({-5, 0, 5});
  Frames(1);
  EXPECT_LT(Flat(agent->transform().position(), {-5, 0, 5}), 0.2f);
}

TEST_F(AgentTest, AnAgentOffTheMeshSaysSoAndTheFrameGoesOn) {
  NavigationAgent* early = AddAgent("Early", {0, 0, 0});
  EXPECT_FALSE(early->isOnNavMesh());
  EXPECT_FALSE(early->SetDestination({5, 0, 0}));
  ASSERT_TRUE(surface->Build());
  Frames(1);
  EXPECT_TRUE(early->isOnNavMesh());  // a surface that came later takes it

  NavigationAgent* floating = AddAgent("Floating", {0, 30, 0});
  EXPECT_FALSE(floating->isOnNavMesh());
  EXPECT_FALSE(floating->SetDestination({5, 0, 0}));
  Frames(3);
  EXPECT_EQ(floating->transform().position(), (Vector3{0, 30, 0}));
  EXPECT_FALSE(floating->hasPath());

  // Moved onto the mesh from outside, it is taken there; a Warp places it.
  floating->transform().setPosition({2, 0.2f, 2});
  Frames(1);
  EXPECT_TRUE(floating->isOnNavMesh());
  EXPECT_TRUE(floating->Warp({-3, 0, -3}));
  EXPECT_LT(Flat(floating->transform().position(), {-3, 0, -3}), 0.05f);
  EXPECT_FALSE(floating->Warp({0, 0, 300}));
  EXPECT_FALSE(floating->isOnNavMesh());
}

TEST_F(AgentTest, StoppedAndClearedAgentsStand) {
  ASSERT_TRUE(surface->Build());
  NavigationAgent* agent = AddAgent("Walker", {-10, 0, 0});
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  Frames(20);
  agent->setStopped(true);
  Frames(30);
  Vector3 held = agent->transform().position();
  Frames(10);
  EXPECT_LT(Flat(agent->transform().position(), held), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  agent->setStopped(false);
  Frames(10);
  EXPECT_GT(agent->transform().position().x, held.x + 0.3f);
  agent->ClearPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  Frames(30);
  held = agent->transform().position();
  Frames(10);
  EXPECT_LT(Flat(agent->transform().position(), held), 0.01f);
}

TEST_F(AgentTest, AgentsCrossingEachOtherKeepApart) {
  ASSERT_TRUE(surface->Build());
  NavigationAgent* a = AddAgent("A", {-8, 0, 0});
  NavigationAgent* b = AddAgent("B", {8, 0, 0});
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
  float closest = 100;
  FramesUntil([&] {
    closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
    return Flat(a->transform().position(), {8, 0, 0}) < 0.2f && Flat(b->transform().position(), {-8, 0, 0}) < 0.2f;
  });
  EXPECT_LT(Flat(a->transform().position(), {8, 0, 0}), 0.2f);
  EXPECT_GT(closest, a->radius() + b->radius() - 0.2f);
}

}  // namespace
}  // namespace engine::nav
