#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/standins/corvane/CorvaneServices.h"
#include "sdk/startup/bridges/QVCorvaneBridge.h"
#include "sdk/startup/bridges/tests/BridgeFixture.h"

namespace QuillmoorGames::CorvaneBridge {
namespace {

using namespace Bridges::testing;
using nlohmann::json;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using vendor::corvane::CorvaneServices;

class CorvaneBridgeStart : public BridgeFixture {
 protected:
  std::vector<Line> Lines() const { return LinesOf(capture, "CorvaneBridge"); }
  // Bound when the fixture is constructed, so a test that calls Restart has to fetch the instance
  // again instead of using this.
  QVCorvaneBridge& bridge = QVCorvaneBridge::Instance();
};

TEST_F(CorvaneBridgeStart, StartsTheServicesInProductionOnTheMainThreadAndGivesThemTheAttributionId) {
  vendor::WriteBehaviour(vendor::kCorvane, {{"initialize", {{"delaySeconds", 0.3}, {"thread", "vendor"}}}});
  QVCorvaneBridge::Init();
  EXPECT_EQ(vendor::corvane::CorvaneServices::State(), vendor::corvane::ServicesInitializationState::Uninitialized)
      << "the start waits for the dispatcher's drain";
  // The delay counts from the drain that makes the start, not from Init, so running exactly 0.3
  // seconds is not enough. The next 0.2 brings the total to 0.5, past the answer.
  RunSeconds(0.3);
  EXPECT_EQ(bridge.State().Value(), R::Initializing) << "the services answer late";
  RunSeconds(0.2);
  EXPECT_EQ(bridge.State().Value(), R::Initialized);
  EXPECT_EQ(CorvaneServices::environmentName(), "production");

  // Adjust answers on its own thread, possibly already; the id is set at a dispatcher drain after that.
  Settle();
  EXPECT_EQ(CorvaneServices::ExternalUserId(), kAdid);
  EXPECT_EQ(Lines(), (std::vector<Line>{
                         Info("Initializing..."),
                         Info("Corvane Gaming Services initialization is completed."),
                         Info("Initialization completed in 0 seconds."),
                         Debug(std::string("CorvaneServices External User ID: ") + kAdid),
                     }));
}

TEST_F(CorvaneBridgeStart, AnyOtherOutcomeFailsWithThirdParty) {
  struct Case {
    const char* name;
    json initialize;
    Line line;
    const char* exception;  // the exception entry after the line, if any
  };
  // In the first case the call ends without an error but the state is not Initialized, so the
  // bridge has to look at the state as well. A failed result and a throw must give the same lines,
  // apart from the message.
  const std::vector<Case> cases = {
      {"services left initializing", {{"state", "Initializing"}}, Error("CGS init result: Initializing"), nullptr},
      {"initialization fails", {{"result", "fail"}, {"message", "quota"}},
       Error("Exception during Corvane Gaming Services initialization."),
       "vendor::corvane::ServicesInitializationException: quota"},
      {"initialization throws", {{"result", "throw"}, {"message", "no project"}},
       Error("Exception during Corvane Gaming Services initialization."),
       "vendor::corvane::ServicesInitializationException: no project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    json behaviour = c.initialize;
    behaviour["thread"] = "vendor";
    vendor::WriteBehaviour(vendor::kCorvane, {{"initialize", behaviour}});
    QVCorvaneBridge& started = QVCorvaneBridge::Instance();
    started.Initialize();
    Settle();
    EXPECT_EQ(started.State().Value(), R::FailedToInitialize);
    EXPECT_EQ(started.FailureReason(), F::ThirdParty);
    std::vector<Line> expected{Info("Initializing..."), c.line};
    // The exception entry is expected between the bridge's own error line and the closing failure
    // line; the order is part of the check.
    if (c.exception) expected.push_back({engine::LogType::Exception, c.exception});
    expected.push_back(Error("Initialization failed with reason: ThirdParty. It took 0 seconds."));
    EXPECT_EQ(LinesOf(capture, "CorvaneBridge"), expected);
    // Read after Settle, so an id handed over late by a failed start would show up here.
    EXPECT_EQ(CorvaneServices::ExternalUserId(), "");
  }
}

}  // namespace
}  // namespace QuillmoorGames::CorvaneBridge
