/*
 * Checks how long handles to objects, transforms and components read as live, and what calls
 * through dead ones give. An Engine has to exist before SceneObject::Create, which takes no engine
 * and works on the current one. The tests keep handles, destroy their targets at once, at the end
 * of a frame or with the engine, and read the handles again. The last two tests turn to lookups
 * through the hierarchy and to what a scene unload takes with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

// Two empty types, distinct only so that a lookup by type can find one and miss the other.
class Marker : public Component {};
class Other : public Component {};

TEST(Handles, ReadEmptyOnceTheFrameOfDestroyEnds) {
  Engine engine;
  SceneObject object = SceneObject::Create("target");
  Ref<Marker> marker = object.AddComponent<Marker>();
  Transform transform = object.transform();

  // Destroy only schedules: both handles still read as live below, until RunFrame has finished.
  SceneObject::Destroy(object);
  EXPECT_TRUE(object);
  EXPECT_TRUE(marker);
  engine.RunFrame(0.02);

  EXPECT_FALSE(object);
  EXPECT_FALSE(transform);
  EXPECT_FALSE(marker);
  EXPECT_EQ(marker.get(), nullptr);
  // Calls on a dead handle are harmless and give defaults.
  EXPECT_EQ(object.name(), "");
  object.SetActive(true);
  transform.setPosition({1, 2, 3});
  // The position set one line up was dropped, so the zero default comes back and not {1, 2, 3}.
  EXPECT_EQ(transform.position(), Vector3{});
  EXPECT_EQ(object.FindComponent<Marker>(), nullptr);
}

TEST(Handles, AReusedSlotDoesNotReviveAnOldHandle) {
  Engine engine;
  SceneObject first = SceneObject::Create("first");
  Ref<Marker> oldMarker = first.AddComponent<Marker>();
  // Frees the slot without running a frame, so the very next Create can take it.
  SceneObject::DestroyNow(first);
  SceneObject second = SceneObject::Create("second");  // takes the freed slot
  Ref<Marker> newMarker = second.AddComponent<Marker>();

  // Equal indices prove that the slot really was reused. The index alone therefore can't tell the
  // old handle from the new one.
  EXPECT_EQ(first.id().index, second.id().index);
  EXPECT_FALSE(first);
  EXPECT_FALSE(oldMarker);
  EXPECT_TRUE(newMarker);
}

TEST(Handles, AHandleOfAnotherEngineReadsEmpty) {
  struct Case {
    const char* name;
    bool destroyFirst;  // the first engine is gone before the second is made
  };
  for (const Case test : {Case{"a destroyed engine", true}, Case{"a second engine alive beside it", false}}) {
    SCOPED_TRACE(test.name);
    // Held by pointer so that a case can end this engine before the second one is made.
    auto first = std::make_unique<Engine>();
    SceneObject object = SceneObject::Create("first engine's");
    Ref<Marker> marker = object.AddComponent<Marker>();
    if (test.destroyFirst) first.reset();
    Engine second;  // current now; its first slots have the same indices as the first engine's
    SceneObject mine = SceneObject::Create("second engine's");
    Ref<Marker> myMarker = mine.AddComponent<Marker>();

    EXPECT_EQ(object.id().index, mine.id().index);
    EXPECT_FALSE(object);
    EXPECT_EQ(object.name(), "");
    EXPECT_FALSE(marker);
    EXPECT_TRUE(myMarker);
    // Both handles belong to first slots with like indices, yet they must differ, because they
    // come from different engines.
    EXPECT_FALSE(Ref<Marker>(myMarker.get()) == marker);
    if (first) {
      // Its own frame makes it current again: its handles read as live there.
      SystemHandle probe = first->AddSystem(FrameStage::Update, 0, [&] {
        EXPECT_EQ(object.name(), "first engine's");
        EXPECT_TRUE(marker);
        EXPECT_FALSE(mine);
      });
      // The checks in the system above run inside this call, while the first engine is current.
      first->RunFrame(0.02);
      EXPECT_FALSE(object) << "the second engine is current again after that frame";
    }
  }
}

TEST(Handles, ComponentDestroyLeavesTheObject) {
  Engine engine;
  SceneObject object = SceneObject::Create("object");
  Ref<Marker> marker = object.AddComponent<Marker>();
  object.AddComponent<Other>();
  // Given a component and not its object, Destroy removes that component alone; Other stays on the
  // object.
  SceneObject::Destroy(marker.get());
  engine.RunFrame(0.02);
  EXPECT_TRUE(object);
  EXPECT_FALSE(marker);
  EXPECT_EQ(object.FindComponent<Marker>(), nullptr);
  EXPECT_NE(object.FindComponent<Other>(), nullptr);
}

TEST(Handles, LookupsAcrossTheHierarchyAndScenes) {
  Engine engine;
  SceneObject root = SceneObject::Create("root");
  SceneObject child = SceneObject::Create("child");
  SceneObject grandchild = SceneObject::Create("grandchild");
  child.transform().SetParent(root.transform());
  grandchild.transform().SetParent(child.transform());
  auto* deep = grandchild.AddComponent<Marker>();
  auto* top = root.AddComponent<Other>();

  EXPECT_EQ(root.FindComponentInChildren<Marker>(), deep);
  EXPECT_EQ(grandchild.FindComponentInParent<Other>(), top);
  // The path starts below the transform it is called on, so root's own name is not part of it.
  EXPECT_EQ(root.transform().Find("child/grandchild"), grandchild.transform());
  EXPECT_EQ(SceneObject::Find("grandchild"), grandchild);

  // Only child is switched off, but grandchild counts as inactive through it. Searches skip it
  // unless they are passed true.
  child.SetActive(false);
  EXPECT_EQ(root.FindComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.FindComponentInChildren<Marker>(true), deep);
  EXPECT_EQ(FindFirstOfType<Marker>(), nullptr);
  EXPECT_EQ(FindFirstOfType<Marker>(true), deep);
  EXPECT_FALSE(SceneObject::Find("grandchild"));
}

TEST(Handles, SurvivorsOutliveTheirSceneAndWorldPoseIsKeptOnReparent) {
  Engine engine;
  Scene level = engine.CreateScene("level");
  engine.SetActiveScene(level);
  SceneObject keeper = SceneObject::Create("keeper");
  SceneObject local = SceneObject::Create("local");
  // Takes keeper out of the level's fate: after the unload it is found in the survivors scene.
  engine.KeepAcrossLoads(keeper);

  SceneObject parent = SceneObject::Create("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(Quaternion::Euler(0, 90, 0));
  local.transform().setPosition({1, 2, 3});
  // The parent is moved and turned, so keeping the world position at (1, 2, 3) means that the
  // local one has to be recomputed. The tolerance below allows for float rounding in that.
  local.transform().SetParent(parent.transform());
  Vector3 kept = local.transform().position();
  EXPECT_NEAR(kept.x, 1, 1e-4);
  EXPECT_NEAR(kept.y, 2, 1e-4);
  EXPECT_NEAR(kept.z, 3, 1e-4);

  // Takes effect at once; no frame runs before the checks.
  engine.UnloadScene(level);
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(local);
  EXPECT_FALSE(parent);
  EXPECT_EQ(keeper.scene(), engine.survivorsScene());
}

}  // namespace
}  // namespace engine
