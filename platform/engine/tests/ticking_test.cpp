/*
 * Checks which frame stages call a component, in what order, and how components are found by type.
 * The component types that override a step append a line to the string list behind a shared
 * pointer, and the tests compare that list with the expected calls after running a frame. The
 * fixture points the shared pointer at its own list before each of its tests and resets it
 * afterwards, so frames with these components are run only inside the fixture's tests.
 */
#include "platform/engine/ComponentTraits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;
// Null outside a TickingTest. The overrides use it without a check, so the plain traits test below
// only reads traits and runs no frame.
Trace* trace = nullptr;

class Silent : public Component {};
class AfterOnly : public Component {
 protected:
  void OnAfterUpdate() override { trace->push_back("AfterOnly.OnAfterUpdate"); }
};
// A private override is still reached through the base's virtual function, so the traits have to
// report it like a public one.
class PrivateUpdate : public Component {
 private:
  void OnUpdate() override { trace->push_back("PrivateUpdate.OnUpdate"); }
};
class PublicFixedStep : public Component {
 public:
  void OnFixedStep() override { trace->push_back("PublicFixedStep.OnFixedStep"); }
};
class InheritsPrivateUpdate : public PrivateUpdate {};  // ticks through its base's override

TEST(ComponentTraits, AStepIsTakenOnlyWhereTheTypeOrABaseOverridesIt) {
  struct Case {
    const char* name;
    const ComponentTraits& traits;
    bool fixedStep, update, afterUpdate;
  };
  const Case cases[] = {
      {"none", ComponentTraitsOf<Silent>(), false, false, false},
      {"after update, protected", ComponentTraitsOf<AfterOnly>(), false, false, true},
      {"update, private", ComponentTraitsOf<PrivateUpdate>(), false, true, false},
      {"fixed step, public", ComponentTraitsOf<PublicFixedStep>(), true, false, false},
      {"update from a base", ComponentTraitsOf<InheritsPrivateUpdate>(), false, true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.traits.fixedStep, test.fixedStep);
    EXPECT_EQ(test.traits.update, test.update);
    EXPECT_EQ(test.traits.afterUpdate, test.afterUpdate);
    EXPECT_NE(test.traits.typeNumber, 0u);
  }
  // A derived class that adds nothing still gets a number of its own, though its step flags equal
  // its base's.
  EXPECT_NE(ComponentTraitsOf<PrivateUpdate>().typeNumber, ComponentTraitsOf<InheritsPrivateUpdate>().typeNumber);
}

class TickingTest : public ::testing::Test {
 protected:
  void SetUp() override { trace = &calls; }
  void TearDown() override { trace = nullptr; }
  Trace calls;
  Engine engine;
};

TEST_F(TickingTest, AComponentWithOnlyAnAfterUpdateIsCalledThereAndNowhereElse) {
  SceneObject object = SceneObject::Create("object");
  object.AddComponent<AfterOnly>();
  // The same type made by the registry's factory, as an object file makes it.
  const RegisteredType<Component>& registered = ComponentTypes::Register<AfterOnly>("TickingTestAfterOnly");
  std::unique_ptr<Component> made = registered.create();
  // Compares addresses: a component from the factory must point to the very traits object that
  // ComponentTraitsOf returns, not to an equal copy.
  EXPECT_EQ(made->traits(), &ComponentTraitsOf<AfterOnly>());

  EXPECT_EQ(engine.tickingCount(FrameStage::FixedStep), 0u);
  EXPECT_EQ(engine.tickingCount(FrameStage::Update), 0u);
  // Two AfterOnly components exist here, but only the one added to a scene object counts; the one
  // from the factory belongs to no object.
  EXPECT_EQ(engine.tickingCount(FrameStage::AfterUpdate), 1u);
  engine.RunFrame(0.1);
  EXPECT_EQ(calls, Trace{"AfterOnly.OnAfterUpdate"});
}

// Each Order makes a separate component type, so one test can mix several orders.
template <int Order>
class Ordered : public Component {
 public:
  static constexpr int kExecutionOrder = Order;

 protected:
  void OnUpdate() override { trace->push_back("update " + std::to_string(Order)); }
};

TEST_F(TickingTest, LowerExecutionOrderRunsFirstThenCreationOrderAlsoForLateComers) {
  SceneObject object = SceneObject::Create("object");
  object.AddComponent<Ordered<10>>();
  object.AddComponent<Ordered<0>>();
  object.AddComponent<Ordered<-5>>();
  object.AddComponent<PrivateUpdate>();  // order 0, made after Ordered<0>
  engine.RunFrame(0.1);
  EXPECT_EQ(calls, (Trace{"update -5", "update 0", "PrivateUpdate.OnUpdate", "update 10"}));

  calls.clear();
  // Added after a frame has already run, this one must still go ahead of the four older
  // components, not to the end.
  SceneObject::Create("late").AddComponent<Ordered<-20>>();
  engine.RunFrame(0.1);
  EXPECT_EQ(calls, (Trace{"update -20", "update -5", "update 0", "PrivateUpdate.OnUpdate", "update 10"}));
}

struct Interface {
  virtual ~Interface() = default;
};
// Interface is not a component type, so finding this class by it means crossing from the component
// to an unrelated base.
class Implementer : public Silent, public Interface {};

TEST_F(TickingTest, FindAllOfTypeSpansTypesAndBasesInCreationOrder) {
  std::vector<Component*> made;
  for (int i = 0; i < 3; ++i) {
    SceneObject object = SceneObject::Create("object " + std::to_string(i));
    made.push_back(object.AddComponent<Silent>());
    made.push_back(object.AddComponent<Implementer>());
    object.AddComponent<AfterOnly>();
  }
  SceneObject hidden = SceneObject::Create("hidden");
  Implementer* inactive = hidden.AddComponent<Implementer>();
  hidden.SetActive(false);
  SceneObject::DestroyNow(made[0]);  // the first Silent
  // Five remain: the Implementer of object 0, then a Silent and an Implementer for each of objects
  // 1 and 2.
  made.erase(made.begin());

  std::vector<Silent*> silent = engine.FindAllOfType<Silent>();
  EXPECT_EQ(std::vector<Component*>(silent.begin(), silent.end()), made) << "Silent and Implementer, interleaved";
  // Passing true brings in the inactive one: three on active objects and the hidden one make 4,
  // with the hidden one last because it was made last.
  std::vector<Interface*> interfaces = engine.FindAllOfType<Interface>(true);
  ASSERT_EQ(interfaces.size(), 4u);
  EXPECT_EQ(interfaces.back(), static_cast<Interface*>(inactive));
  EXPECT_EQ(engine.FindFirstOfType<Silent>(), made.front());
  EXPECT_EQ(engine.FindFirstOfType<PublicFixedStep>(), nullptr);
}

}  // namespace
}  // namespace engine
