/*
 * Drives the services' initialization through scripted behaviour files and checks the state, the
 * task and the log. Each test starts a task, which stays open until the fixture's helper runs
 * engine frames and waits for the vendor callbacks. Expectations on the final state therefore come
 * after that helper.
 */
#include "platform/standins/corvane/CorvaneServices.h"

#include <gtest/gtest.h>

#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/tests/VendorTestFolder.h"

namespace vendor::corvane {
namespace {

using nlohmann::json;

class CorvaneTest : public testing::VendorTest {
 protected:
  // Each round advances engine time by 0.1 s, waits for the callbacks, then runs a frame that adds
  // no time. The limit of 100 rounds, 10 s of engine time, lets a task that never completes fail
  // the expectations instead of hanging.
  void Finish(const engine::Task<void>& task) {
    for (int frame = 0; frame < 100 && !task.isCompleted(); ++frame) {
      engine->RunFrame(0.1);
      WaitForCallbacks();
      engine->RunFrame(0.0);
    }
  }
};

TEST_F(CorvaneTest, InitializationReachesTheScriptedState) {
  struct Case {
    const char* name;
    json behaviour;  // null: the shipped file
    ServicesInitializationState state;
    bool faulted;
  };
  const std::vector<Case> cases = {
      {"shipped", nullptr, ServicesInitializationState::Initialized, false},
      {"ends in another state", {{"initialize", {{"state", "Uninitialized"}}}}, ServicesInitializationState::Uninitialized,
       false},
      {"fails", {{"initialize", {{"result", "fail"}, {"message", "no project"}}}}, ServicesInitializationState::Uninitialized,
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Without a new engine, the first case would leave the services Initialized and the next call
    // would complete at once, never showing Initializing.
    engine = std::make_unique<engine::Engine>(engine->application());  // fresh services
    if (!test.behaviour.is_null()) {
      WriteBehaviour(kCorvane, test.behaviour);
    } else {
      std::filesystem::remove(folder + "/Vendor/corvane.json");
    }
    engine::Task<void> start = CorvaneServices::InitializeAsync(InitializationOptions().SetEnvironmentName("production"));
    // No frame has run yet: the call itself sets this state before it returns.
    EXPECT_EQ(CorvaneServices::State(), ServicesInitializationState::Initializing);
    Finish(start);
    EXPECT_EQ(CorvaneServices::State(), test.state);
    EXPECT_EQ(start.isFaulted(), test.faulted);
    if (test.faulted) {
      EXPECT_THROW(start.Get(), ServicesInitializationException);
    }
  }
  EXPECT_TRUE(log.Contains("call CorvaneServices.InitializeAsync(EnvironmentName=\"production\")"));
}

TEST_F(CorvaneTest, OneInitializationAtATimeAndNoneAfterSuccess) {
  engine::Task<void> first = CorvaneServices::InitializeAsync();
  // Joins the first call's task, so "staging" is ignored and the environment stays "production".
  engine::Task<void> second = CorvaneServices::InitializeAsync(InitializationOptions().SetEnvironmentName("staging"));
  Finish(first);
  EXPECT_TRUE(second.isCompletedSuccessfully()) << "the running initialization's task";
  EXPECT_EQ(CorvaneServices::environmentName(), "production");
  EXPECT_TRUE(CorvaneServices::InitializeAsync().isCompletedSuccessfully()) << "initialized already";

  CorvaneServices::SetExternalUserId("adid-3");
  EXPECT_EQ(CorvaneServices::ExternalUserId(), "adid-3");
  // The services are initialized by now, yet the scripted throw still applies because it is
  // checked first.
  WriteBehaviour(kCorvane, {{"initialize", {{"result", "throw"}}}});
  EXPECT_THROW(CorvaneServices::InitializeAsync(), ServicesInitializationException);
}

}  // namespace
}  // namespace vendor::corvane
