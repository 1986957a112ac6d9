/*
 * Tests the small helpers of the foundation layer: list access, layer masks, child lookups, screen
 * projection, log lines, identifier clean-up and the Crashlytics keys and test exception. Pure
 * functions are checked with tables of input and expected result. Helpers that touch scene
 * objects, the log or Crashlytics get an engine first, and their effects are read back from the
 * scene, a log capture or the recorded keys. Many cases sit at the edges: empty lists, negative
 * indices, null components and points behind the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/foundation/CorvaneEngineExtensions.h"
#include "game/foundation/CrashlyticsTester.h"
#include "game/foundation/CrashlyticsUtility.h"
#include "game/foundation/ListExtensions.h"
#include "game/foundation/Utilities.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/standins/firebase/Crashlytics.h"

namespace {

using Utilities::CorvaneEngineExtensions;
using Utilities::ListExtensions;

TEST(ListExtensionsTest, GetLoopedTable) {
  const std::vector<int> main = {10, 11, 12, 13, 14};
  const std::vector<int> looped = {20, 21, 22};
  const std::vector<int> none;
  struct Case {
    const char* label;
    const std::vector<int>* list;
    const std::vector<int>* loopedList;  // null: the one-list form
    int index;
    int expected;
  };
  // With two lists, an index past the main list is reduced by its size and then wraps in the
  // looped one: 9 - 5 = 4, and 4 % 3 = 1, giving 21. An empty main list gives 0 even though the
  // looped list has elements, and a negative index gives 0 rather than wrapping backwards.
  const Case cases[] = {
      {"one list, inside", &main, nullptr, 3, 13},
      {"one list, wraps", &main, nullptr, 12, 12},
      {"one list, empty", &none, nullptr, 4, 0},
      {"one list, negative index", &main, nullptr, -1, 0},
      {"two lists, inside the main list", &main, &looped, 4, 14},
      {"two lists, into the looped list", &main, &looped, 7, 22},
      {"two lists, looped list wraps", &main, &looped, 9, 21},
      {"two lists, empty main list", &none, &looped, 2, 0},
      {"two lists, empty looped list past the end", &main, &none, 5, 0},
      {"two lists, empty looped list inside", &main, &none, 1, 11},
      {"two lists, negative index", &main, &looped, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int got = c.loopedList ? ListExtensions::GetLooped(*c.list, *c.loopedList, c.index)
                                 : ListExtensions::GetLooped(*c.list, c.index);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(ListExtensionsTest, RandomReachesEveryElementAndGivesDefaultForEmpty) {
  const std::vector<std::string> sounds = {"a", "b", "c"};
  // The fixed seed repeats the same draws on each run, and 200 draws from three elements leave
  // practically no chance of missing one.
  std::mt19937 random(7);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ListExtensions::Random(sounds, random));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ListExtensions::Random(std::vector<std::string>{}), "");
}

TEST(CorvaneEngineExtensionsTest, IncludesIsABitTestOverAllThirtyTwoLayers) {
  struct Case {
    int mask;
    int layer;
    bool expected;
  };
  // Mask 4 has only bit 2 set, and -1 has all bits set. Layer 31 is the sign bit, so a test for a
  // positive result would miss it; a layer beyond 31 keeps its low five bits, 35 & 31 = 3.
  const Case cases[] = {
      {4, 2, true}, {4, 3, false}, {-1, 31, true}, {-1, 0, true}, {0, 5, false},
      {static_cast<int>(0x80000000u), 31, true}, {1 << 3, 35, true},  // 35 is taken as 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mask) + " / " + std::to_string(c.layer));
    EXPECT_EQ(CorvaneEngineExtensions::Includes(c.mask, c.layer), c.expected);
  }
}

// Has no behaviour; it gives the lookups a component to find and the log helpers one to name.
class Marker : public engine::Component {};

TEST(CorvaneEngineExtensionsTest, ChildLookups) {
  engine::Engine engine;
  engine::SceneObject parent = engine::SceneObject::Create("Spawns");
  engine::SceneObject plain = engine::SceneObject::Create("Plain");
  engine::SceneObject marked = engine::SceneObject::Create("Marked");
  Marker* marker = marked.AddComponent<Marker>();
  plain.transform().SetParent(parent.transform());
  marked.transform().SetParent(parent.transform());

  // Starts out non-null, so the null read after the failed lookup proves that the call clears its
  // output instead of leaving the old value.
  Marker* found = marker;
  EXPECT_FALSE(CorvaneEngineExtensions::TryGetComponentInChildrenAt(parent.transform(), 0, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(CorvaneEngineExtensions::TryGetComponentInChildrenAt(parent.transform(), 1, found));
  EXPECT_EQ(found, marker);
  // The indices just outside the two children; both must fail without touching a child and still
  // clear the output.
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(CorvaneEngineExtensions::TryGetComponentInChildrenAt(parent.transform(), index, found));
    EXPECT_EQ(found, nullptr);
  }

  std::set<std::string> picked;
  // Each draw picks one of two children, so 100 draws missing either one is practically
  // impossible.
  for (int i = 0; i < 100; ++i) picked.insert(CorvaneEngineExtensions::RandomChild(parent.transform()).sceneObject().name());
  EXPECT_EQ(picked.size(), 2u);
  EXPECT_FALSE(CorvaneEngineExtensions::RandomChild(plain.transform()));
  EXPECT_FALSE(CorvaneEngineExtensions::TryGetComponentInRandomChild(plain.transform(), found));
  // Detaching Plain leaves Marked as the only child, which makes the random pick certain; with
  // both attached it could land on the child without a Marker.
  plain.transform().SetParent({});
  EXPECT_TRUE(CorvaneEngineExtensions::TryGetComponentInRandomChild(marker->transform().parent(), found));
  EXPECT_EQ(found, marker);
}

TEST(CorvaneEngineExtensionsTest, WorldToScreenPointProjectedKeepsPointsBehindAndInPlaneFinite) {
  engine::Engine engine;
  auto* camera = engine::SceneObject::Create("Camera").AddComponent<engine::render::Camera>();
  camera->transform().setPosition({0, 0, 0});

  // A point in front of the camera needs no correction, so the result must match the camera's own
  // projection.
  const engine::Vector3 ahead = CorvaneEngineExtensions::WorldToScreenPointProjected(*camera, {1, 2, 5});
  const engine::Vector3 direct = camera->WorldToScreen({1, 2, 5});
  EXPECT_FLOAT_EQ(ahead.x, direct.x);
  EXPECT_FLOAT_EQ(ahead.y, direct.y);

  // Ten units behind: moved to 0.1 in front on the same line of sight.
  const engine::Vector3 behind = CorvaneEngineExtensions::WorldToScreenPointProjected(*camera, {0.5f, 0, -10});
  // The point moves 10.1 units along the view direction, from z -10 to 0.1, and keeps its x of
  // 0.5.
  const engine::Vector3 moved = camera->WorldToScreen({0.5f, 0, 0.1f});
  EXPECT_NEAR(behind.z, 0.1f, 1e-5);
  // At a depth of 0.1 the sideways offset is five times the depth, which puts x far from the
  // centre, so the tolerance scales with the value instead of being fixed.
  EXPECT_NEAR(behind.x, moved.x, std::abs(moved.x) * 1e-4);

  // In the camera's plane: nudged forward, never an infinite position.
  const engine::Vector3 inPlane = CorvaneEngineExtensions::WorldToScreenPointProjected(*camera, {3, 1, 0});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
  EXPECT_GT(inPlane.z, 0);
}

TEST(UtilitiesTest, LogLinesNameTheComponent) {
  engine::Engine engine;
  auto* marker = engine::SceneObject::Create("Sight").AddComponent<Marker>();
  // The type name is taken from the component, so the test does not depend on how the engine
  // spells it.
  const std::string form = "Sight (" + marker->typeName() + ")";
  engine::LogCapture capture;
  CorvaneEngineExtensions::Log(marker, "ready");
  CorvaneEngineExtensions::LogWarning(marker, "low");
  // A null component must still produce a line, with null in place of the name and type.
  CorvaneEngineExtensions::LogError(nullptr, "gone");
  Utilities::Print(marker, "hello");
  EXPECT_TRUE(capture.Contains(engine::LogType::Info, "[" + form + "]: ready"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "[" + form + "]: low"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "[null]: gone"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Info, "<sniper>" + form + ": hello"));
}

TEST(UtilitiesTest, MakeSafeForCode) {
  // Characters that are not letters, digits or underscores become underscores, and a leading digit
  // gets one in front. The replacement works on bytes: é takes two in UTF-8, so "é!" gives three
  // underscores.
  const std::pair<const char*, const char*> cases[] = {
      {"1st level-A b", "_1st_level_A_b"}, {"Level_12", "Level_12"}, {"", ""}, {"9", "_9"}, {"é!", "___"}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Utilities::MakeSafeForCode(text), expected);
  }
  EXPECT_TRUE(Utilities::IsGenericList(std::vector<int>{}));
  // A string is a sequence too, but does not count as a list.
  EXPECT_FALSE(Utilities::IsGenericList(std::string("list")));
}

TEST(CrashlyticsTest, SettersAttachTheirKeys) {
  engine::Engine engine;
  Utilities::CrashlyticsUtility::SetInvalidWeaponIdRecovered(true);
  Utilities::CrashlyticsUtility::SetPreviouslySelectedWeapon(3);
  Utilities::CrashlyticsUtility::SetCurrentlySelectedWeapon(7);
  Utilities::CrashlyticsUtility::SetLastSpawnedWeaponId(7);
  Utilities::CrashlyticsUtility::SetLastPlayedLevel(42);
  // The first key does not follow its setter's name. Comparing the whole map also catches any
  // extra key.
  const std::map<std::string, std::string> expected = {{"PlayerInitializeRecovered", "true"},
                                                       {"PreviouslySelectedWeapon", "3"},
                                                       {"CurrentlySelectedWeapon", "7"},
                                                       {"LastSpawnedWeaponId", "7"},
                                                       {"LastPlayedLevel", "42"}};
  EXPECT_EQ(vendor::firebase::Crashlytics::customKeys(), expected);
}

TEST(CrashlyticsTest, TesterThrowsOnTheFirstFrameAndEverySixtyFirst) {
  engine::Engine engine;
  engine::SceneObject::Create("Tester").AddComponent<Utilities::CrashlyticsTester>();
  engine::LogCapture capture;
  std::vector<int> throwingFrames;
  for (int frame = 1; frame <= 130; ++frame) {
    // The engine logs the exception and goes on running, so a rise in the count across one frame
    // marks that frame as a throwing one.
    const std::size_t before = capture.Count(engine::LogType::Exception);
    engine.RunFrame(1.0 / 60);
    if (capture.Count(engine::LogType::Exception) > before) throwingFrames.push_back(frame);
  }
  // The throws are 61 frames apart: 1, 62, 123. The next would come at 184, beyond the 130 frames
  // run here.
  EXPECT_EQ(throwingFrames, (std::vector<int>{1, 62, 123}));
  EXPECT_TRUE(capture.ContainsFragment("test exception please ignore"));
}

}  // namespace
