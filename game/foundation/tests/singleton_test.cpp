/*
 * Tests how SingletonBehaviour settles on an instance. The first Instance() read decides: it takes
 * a component already in the scene, creates an object of its own if there is none, or gives null
 * with a warning after a destroy or quit. Later reads keep to that choice: another component does
 * not replace it, and once it is destroyed they give null. Each test builds its own engine so that
 * it starts with the choice still open.
 */
#include "game/foundation/SingletonBehaviour.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace {

class Manager : public Utilities::SingletonBehaviour<Manager> {};

// Keeps its own destroy handler, as some managers do: destroying it marks nothing.
class OwnDestroy : public Utilities::SingletonBehaviour<OwnDestroy> {
 protected:
  void OnDestroyed() override {}
};

const std::string kWarning = "[Singleton] Instance 'Manager' already destroyed. Returning null.";

TEST(SingletonBehaviourTest, FirstReadFindsTheSceneComponentAndCreatesNothing) {
  engine::Engine engine;
  engine::SceneObject placed = engine::SceneObject::Create("Managers");
  Manager* inScene = placed.AddComponent<Manager>();
  // Counted after placing the component, so an object created by the reads would show.
  const std::size_t objects = engine.objectCount();

  EXPECT_EQ(Manager::Instance(), inScene);
  EXPECT_EQ(Manager::Instance(), inScene);
  EXPECT_EQ(engine.objectCount(), objects);
}

TEST(SingletonBehaviourTest, FirstReadWithoutOneCreatesAKeptObject) {
  engine::Engine engine;
  Manager* made = Manager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Manager (singleton)");
  EXPECT_EQ(made->sceneObject().scene(), engine.survivorsScene());
  // A component placed later does not replace the fixed one.
  engine::SceneObject::Create("Late").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), made);
}

TEST(SingletonBehaviourTest, AfterDestroyTheFixedInstanceReadsAsNone) {
  engine::Engine engine;
  engine::SceneObject placed = engine::SceneObject::Create("Managers");
  placed.AddComponent<Manager>();
  ASSERT_NE(Manager::Instance(), nullptr);
  engine::SceneObject::Destroy(placed);
  // A frame runs between Destroy and the next read, so that the destruction has been carried out.
  engine.RunFrame(1.0 / 60);
  engine::SceneObject::Create("Another").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr);  // fixed for good, and never dangling
}

TEST(SingletonBehaviourTest, FirstReadAfterADestroyOrQuitGivesNoneWithAWarning) {
  {
    engine::Engine engine;
    engine::SceneObject placed = engine::SceneObject::Create("Managers");
    // Instance() is not read before the destroy, so the choice is still open, unlike in the test
    // above.
    placed.AddComponent<Manager>();
    engine::SceneObject::Destroy(placed);
    engine.RunFrame(1.0 / 60);
    engine::LogCapture capture;
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, kWarning));
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1u);  // fixed: no second lookup
  }
  {
    engine::Engine engine;
    engine.Quit();
    engine::LogCapture capture;
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, kWarning));
    // A refused read must not create an object on the way out.
    EXPECT_EQ(engine.objectCount(), 0u);
  }
}

TEST(SingletonBehaviourTest, EachEngineStartsOpenAndAnOwnDestroyHandlerMarksNothing) {
  {
    engine::Engine engine;
    engine::SceneObject placed = engine::SceneObject::Create("Own");
    placed.AddComponent<OwnDestroy>();
    engine::SceneObject::Destroy(placed);
    engine.RunFrame(1.0 / 60);
    // The empty override replaces the base handler, so no destroy is marked and the first read
    // creates a new object.
    EXPECT_NE(OwnDestroy::Instance(), nullptr);
  }
  engine::Engine next;
  Manager* made = Manager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Manager (singleton)");
}

}  // namespace
