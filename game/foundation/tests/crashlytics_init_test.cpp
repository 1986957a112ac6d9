#include "game/foundation/CrashlyticsInit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/tests/VendorTestFolder.h"

namespace {

using Utilities::CrashlyticsInit;
using vendor::firebase::FirebaseApp;

class CrashlyticsInitTest : public vendor::testing::VendorTest {
 protected:
  // Frames of 0.1 s with the Firebase thread answering between them.
  void RunFrames(int count) {
    // The answer arrives on another thread, so the loop waits for it and then runs a frame of zero
    // length, which lets the engine handle it without advancing time. Ten rounds make one second.
    for (int i = 0; i < count; ++i) {
      engine->RunFrame(0.1);
      vendor::WaitForCallbacks();
      engine->RunFrame(0.0);
    }
  }
};

TEST_F(CrashlyticsInitTest, TakesTheAppOnAvailableAndNamesAnyOtherOutcome) {
  struct Case {
    const char* name;
    nlohmann::json entry;
    std::string error;  // empty: the app is taken and no error written
  };
  const std::vector<Case> cases = {
      {"available", {{"status", "Available"}}, ""},
      {"missing", {{"status", "UnavailableMissing"}},
       "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {"task faults", {{"result", "fail"}, {"message", "play services"}},
       "Could not resolve all Firebase dependencies: play services"},
      {"call throws", {{"result", "throw"}, {"message", "broken"}},
       "Could not resolve all Firebase dependencies: broken"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Written before the component is created, so that the check it starts finds this behaviour.
    vendor::WriteBehaviour(vendor::kFirebase, {{"checkDependencies", test.entry}});
    // Without this, an error line from an earlier case could satisfy or spoil the checks of the
    // next.
    log.Clear();
    auto* init = engine::SceneObject::Create(test.name).AddComponent<CrashlyticsInit>();
    RunFrames(10);
    if (test.error.empty()) {
      EXPECT_EQ(init->app(), FirebaseApp::DefaultInstance());
      EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    } else {
      EXPECT_EQ(init->app(), nullptr);
      EXPECT_TRUE(log.Contains(test.error));
    }
  }
}

TEST_F(CrashlyticsInitTest, AnAnswerAfterTheComponentIsGoneIsDropped) {
  // A failing status is used because handling it would leave a line in the log. The delay of 0.5 s
  // keeps the answer pending while the component is destroyed, and it still falls within the
  // second that RunFrames(10) covers.
  vendor::WriteBehaviour(vendor::kFirebase, {{"checkDependencies", {{"status", "UnavailableOther"}, {"delaySeconds", 0.5}}}});
  engine::SceneObject host = engine::SceneObject::Create("Init");
  host.AddComponent<CrashlyticsInit>();
  engine->RunFrame(0.1);  // started: the check is on its way
  engine::SceneObject::DestroyNow(host);
  RunFrames(10);
  EXPECT_FALSE(log.ContainsFragment("Could not resolve"));
}

}  // namespace
