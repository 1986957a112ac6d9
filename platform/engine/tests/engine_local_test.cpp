/*
 * Checks that EngineLocal keeps one object of a type per engine, made by the first Get() and
 * destroyed with that engine. The destructors write to a shared list, which gives the order of
 * destruction.
 */
#include "platform/engine/EngineLocal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> destroyed;

struct Clock {
  ~Clock() { destroyed.push_back("Clock"); }
  int ticks = 0;
};

struct Service {
  // Asking for the clock here completes it before the service, and destruction runs in reverse.
  explicit Service(Engine& owner) : engine(&owner), clock(EngineLocal<Clock>::Get(owner)) {}
  ~Service() { destroyed.push_back("Service"); }
  Engine* engine;
  Clock& clock;
};

TEST(EngineLocal, OneObjectPerEngineDestroyedWithItInReverseMakingOrder) {
  destroyed.clear();
  {
    Engine first;
    // Find() only looks, while Get() makes the object when there is none.
    EXPECT_EQ(EngineLocal<Service>::Find(), nullptr);
    Service& service = EngineLocal<Service>::Get();
    EXPECT_EQ(service.engine, &first);
    EXPECT_EQ(&EngineLocal<Service>::Get(), &service);
    service.clock.ticks = 5;
    {
      Engine second;  // the current one now
      EXPECT_EQ(EngineLocal<Clock>::Get().ticks, 0) << "a new engine starts from a new object";
      first.RunFrame(0.1);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Clock"}));
    // With the second engine gone, the first is current again and its clock unchanged.
    EXPECT_EQ(EngineLocal<Clock>::Get().ticks, 5);
    destroyed.clear();
  }
  // The service used the clock while it was made, so the clock outlives it.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Service", "Clock"}));
  EXPECT_EQ(EngineLocal<Clock>::Find(), nullptr);
}

}  // namespace
}  // namespace engine
