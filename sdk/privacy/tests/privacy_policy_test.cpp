/*
 * Tests the module's start in both modes against the shipped settings and a local server whose
 * answers can be held back. Two clocks are at work: the server answers on wall-clock time, while
 * the module's routine and timeout advance only when a test steps frames. Tests therefore wait for
 * the network first and step frames afterwards, which keeps the durations in the expected log
 * lines exact. Tests that loop over cases reset the singletons for each case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/WebClient.h"
#include "platform/web/testing/LoopbackServer.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"

namespace QuillmoorGames::PrivacyPolicyPopup {
namespace {

using namespace Toskel::testing;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using Toskel::Managers::TimeoutManager;
using engine::web::testing::LoopbackServer;

// The start with both texts at a loopback server of the test's.
class PrivacyStart : public ShippedContentFixture {
 protected:
  // The fallbacks differ from anything the server sends, so a text shows whether it was fetched or
  // kept.
  PrivacyStart() {
    config.privacyPolicyTextFetchURL.url = server.Url("/privacy.md");
    config.termsAndConditionsTextFetchURL.url = server.Url("/terms.md");
    config.privacyPolicyText = "fallback policy";
    config.termsAndConditionsText = "fallback terms";
  }

  std::vector<Line> Lines() const { return LinesOf(capture, "PrivacyPolicy"); }
  // Waits on the wall clock until `done` holds (the server answers from its own threads).
  template <class Done>
  void WaitUntil(Done done) {
    // Limits the wait to ten seconds, so an answer that never comes fails the check below instead
    // of hanging the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done());
  }
  // Every request answered, then one frame for the routine to read them.
  void Settle() {
    // The order matters: the routine notices a finished request only when a frame runs, so a frame
    // stepped too early would find nothing to read.
    WaitUntil([] { return engine::web::WebClient::Current().runningCount() == 0; });
    RunFrame();
  }

  LoopbackServer server;
  // These references belong to the singletons alive when the fixture was built. Tests that call
  // FreshState::Reset ask for the instance and settings again instead of using them.
  PrivacyPolicy& module = PrivacyPolicy::Instance();
  PrivacyPolicyConfig& config = *PrivacyPolicy::Config();
};

using PrivacySettings = ShippedContentFixture;

TEST_F(PrivacySettings, TheShippedSettingsShowTheirOwnTextsInAPopup) {
  std::shared_ptr<PrivacyPolicyConfig> shipped = PrivacyPolicy::Config();
  ASSERT_NE(shipped, nullptr);
  // Both counts are unsigned, so a sum of zero means that loading the shipped settings logged
  // neither errors nor warnings.
  EXPECT_EQ(capture.Count(engine::LogType::Error) + capture.Count(engine::LogType::Warning), 0u);
  EXPECT_FALSE(shipped->AutoInitialize);  // the start-up chain starts it
  EXPECT_EQ(shipped->Mode(), RedirectMode::InGamePopup);
  EXPECT_TRUE(shipped->InternetRequired);
  EXPECT_FLOAT_EQ(shipped->fetchRequestTimeout, 2.5f);
  EXPECT_TRUE(shipped->_androidSystemBackButtonEnabled);
  EXPECT_EQ(shipped->privacyPolicyURL.message, "Not Yet Validated!");
  EXPECT_EQ(shipped->privacyPolicyURL.type, MessageType::Error);
  // Converts to the `valid` flag, which is false until a check succeeds; it says nothing about
  // whether an address is set.
  EXPECT_FALSE(shipped->privacyPolicyTextFetchURL);
  EXPECT_NE(PrivacyPolicy::PrivacyPolicyText().find("# Privacy Policy"), std::string::npos);
  EXPECT_NE(PrivacyPolicy::TermsAndConditionsText().find("# Terms & Conditions"), std::string::npos);
  EXPECT_EQ(shipped->portraitTemplate.path(), "PrivacyPolicy/PortraitPopup");
  EXPECT_EQ(shipped->wideScreenTemplate.path(), "PrivacyPolicy/WideScreenPopup");
}

TEST_F(PrivacySettings, EveryShippedAddressIsBlankOrHttps) {
  std::shared_ptr<PrivacyPolicyConfig> shipped = PrivacyPolicy::Config();
  ASSERT_NE(shipped, nullptr);
  const std::pair<const char*, const CheckedUrl*> addresses[] = {
      {"privacyPolicyURL", &shipped->privacyPolicyURL},
      {"termsAndConditionsURL", &shipped->termsAndConditionsURL},
      {"privacyPolicyTextFetchURL", &shipped->privacyPolicyTextFetchURL},
      {"termsAndConditionsTextFetchURL", &shipped->termsAndConditionsTextFetchURL},
  };
  for (const auto& [name, address] : addresses) {
    const std::string& url = address->url;
    // Blank is accepted because the module doesn't fetch a blank address and uses the text in the
    // settings.
    const bool blank = url.find_first_not_of(" \t\r\n") == std::string::npos;
    EXPECT_TRUE(blank || url.starts_with("https://")) << name << ": \"" << url << "\"";
  }
}

TEST_F(PrivacyStart, WebPageModeIsReadyAtOnceOfflineWithWarningsInPlaceOfMissingTexts) {
  struct Case {
    const char* name;
    std::string policy;
    std::string terms;
    std::string policyAfter;
    std::string termsAfter;
  };
  const std::vector<Case> cases = {
      {"both missing", "", "", std::string(PrivacyPolicy::OfflinePrivacyPolicyText),
       std::string(PrivacyPolicy::OfflineTermsAndConditionsText)},
      {"terms missing", "ours", "", "ours", std::string(PrivacyPolicy::OfflineTermsAndConditionsText)},
      {"both set", "ours", "theirs", "ours", "theirs"},
  };
  // The cases cover each text filled in on its own: "ours" must survive while the missing terms
  // next to it are replaced.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    capture.Clear();
    SetOnline(false);
    PrivacyPolicyConfig& settings = *PrivacyPolicy::Config();
    // Also clears InternetRequired, which is what lets the start succeed although the network is
    // off.
    settings.SetMode(RedirectMode::OpenWebpage);
    settings.privacyPolicyText = c.policy;
    settings.termsAndConditionsText = c.terms;
    PrivacyPolicy::Instance().Initialize();
    // Checked without stepping a frame, since this mode reports its result inside Initialize; the
    // logged duration is 0 seconds for the same reason.
    EXPECT_EQ(PrivacyPolicy::Instance().State().Value(), R::Initialized);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), c.policyAfter);
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), c.termsAfter);
    EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Info("Using Offline mode"),
                                          Info("Initialization completed in 0 seconds.")}));
  }
}

TEST_F(PrivacyStart, AnAddressThatCantBeFetchedLeavesTheFallbackAndTheStartSucceeds) {
  struct Case {
    const char* name;
    std::string policyAddress;
    std::string termsAddress;
    std::string fallback;  // both texts
    std::vector<Line> lines;
  };
  // The error answer carries a body, so taking the text of a failed request would show up as
  // "<p>no</p>" in place of "kept".
  server.Route("/missing.md", 404, "text/html", "<p>no</p>");
  // Nothing listens on this port, so the request ends without any answer, unlike the 404 case.
  const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/terms.md";
  const std::vector<Case> cases = {
      {"blank addresses, fallbacks set", "", "  ", "kept",
       {Warn("Privacy Policy URL is invalid, using default text"),
        Warn("Terms and conditions URL is invalid, using default text")}},
      {"blank addresses, no fallbacks", "", "", "",
       {Error("Privacy Policy URL is invalid"), Error("Terms and conditions URL is invalid")}},
      {"a 404 and a closed port", server.Url("/missing.md"), closed, "kept",
       {Error("Privacy Policy couldn't be fetched"), Error("Terms and conditions couldn't be fetched")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    capture.Clear();
    PrivacyPolicyConfig& settings = *PrivacyPolicy::Config();
    settings.privacyPolicyTextFetchURL.url = c.policyAddress;
    settings.termsAndConditionsTextFetchURL.url = c.termsAddress;
    settings.privacyPolicyText = settings.termsAndConditionsText = c.fallback;
    PrivacyPolicy::Instance().Initialize();
    Settle();
    EXPECT_EQ(PrivacyPolicy::Instance().State().Value(), R::Initialized);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), c.fallback);
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), c.fallback);
    // One address is enough to tell, as each case has either both addresses blank or both set.
    const bool fetched = !c.policyAddress.empty();
    std::vector<Line> expected = {Info("Initializing...")};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // With blank addresses the routine never suspends and finishes within Initialize, hence 0
    // seconds. Otherwise it finishes in the single 0.01-second frame that Settle steps.
    expected.push_back(Info(fetched ? "Initialization completed in 0.01 seconds." : "Initialization completed in 0 seconds."));
    EXPECT_EQ(Lines(), expected);
    // The finished start must have disconnected its timeout listener, even when no request was
    // made.
    EXPECT_EQ(TimeoutManager::Instance()->ListenerCount(PrivacyPolicy::TimeoutContext), 0u);
  }
}

TEST_F(PrivacyStart, BothTextsAreFetchedAtOnceAndAFailedOneKeepsItsFallback) {
  server.Route("/terms.md", 200, "text/markdown", "# Fetched terms");
  server.Route("/privacy.md", 500, "text/plain", "broken");
  // Held before Initialize, so the policy can't be answered ahead of the checks on the waiting
  // state.
  server.Hold("/privacy.md");
  module.Initialize();
  // Both requests reach the server while the policy is unanswered, which proves that the terms
  // don't wait for it.
  WaitUntil([this] { return server.requests().size() == 2; });
  // One second stays below the 2.5-second timeout, so the start is still pending rather than
  // failed.
  RunSeconds(1);
  EXPECT_EQ(module.State().Value(), R::Initializing);  // still waiting for the policy
  server.Release("/privacy.md");
  Settle();

  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "fallback policy");
  EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "# Fetched terms");
  // The duration is the one second stepped while the policy was held plus the 0.01-second frame in
  // Settle. The terms leave no line, as a successful fetch logs nothing.
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Error("Privacy Policy couldn't be fetched"),
                                        Info("Initialization completed in 1.01 seconds.")}));

  // The timeout context runs out later, but nobody listens any more.
  RunSeconds(2);
  // By now 1 + 0.01 + 2 = 3.01 seconds have been stepped, past the 2.5-second limit, yet the state
  // must not change.
  EXPECT_TRUE(TimeoutManager::Instance()->HasTimedOut(PrivacyPolicy::TimeoutContext));
  EXPECT_EQ(module.State().Value(), R::Initialized);
}

TEST_F(PrivacyStart, AFetchSlowerThanTheTimeoutFailsTheStartAndReplacesNothingLater) {
  server.Route("/privacy.md", 200, "text/markdown", "# Fetched policy");
  server.Route("/terms.md", 200, "text/markdown", "# Fetched terms, too late");
  server.Hold("/terms.md");
  config.fetchRequestTimeout = 2.5f;
  module.Initialize();
  // One request left running means the policy has been answered and the held terms are still open.
  WaitUntil([] { return engine::web::WebClient::Current().runningCount() == 1; });
  // 2.4 seconds is just short of the 2.5-second limit; the further 0.2 below brings the total to
  // 2.6 and crosses it.
  RunSeconds(2.4);
  EXPECT_EQ(module.State().Value(), R::Initializing);  // the policy is in; the terms are pending
  // A text is stored as soon as its own answer is read, without waiting for the other.
  EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "# Fetched policy");

  RunSeconds(0.2);
  EXPECT_EQ(module.State().Value(), R::FailedToInitialize);
  EXPECT_EQ(module.FailureReason(), F::Timeout);

  // The late answer now arrives with a good status, but the stopped routine must not read it.
  server.Release("/terms.md");
  Settle();
  RunSeconds(1);
  EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "fallback terms");
  EXPECT_EQ(module.State().Value(), R::FailedToInitialize);
  // The time is logged as 2.5 seconds because the failure comes when the context runs out, not at
  // the end of the 2.6 seconds stepped.
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."),
                                        Error("Initialization failed with reason: Timeout. It took 2.5 seconds.")}));
}

TEST_F(PrivacyStart, PopupModeWaitsForTheNetworkAndFetchesOnceItReturns) {
  server.Route("/privacy.md", 200, "text/markdown", "# Policy");
  server.Route("/terms.md", 200, "text/markdown", "# Terms");
  SetOnline(false);
  std::vector<R> ready;
  // Registered before Initialize, so the list also shows that waiters hear of the offline failure
  // at once instead of being held until the network returns.
  module.WhenReady([&](R result) { ready.push_back(result); });
  module.Initialize();
  EXPECT_EQ(ready, std::vector<R>{R::FailedToInitialize});  // the consent module goes on with this
  EXPECT_EQ(module.FailureReason(), F::NoInternet);

  // Going online is all it takes: the test makes no second Initialize call.
  SetOnline(true);
  Settle();
  // Exactly one request per text, so the offline attempt sent none.
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "# Policy");
  // The late start's time is counted from the restart and again covers just the one frame of
  // Settle.
  EXPECT_EQ(Lines(), (std::vector<Line>{Warn("App is offline, will initialize again after being online."),
                                        Error("Initialization failed with reason: NoInternet. It took 0 seconds."),
                                        Info("LateInitializing..."),
                                        Info("Late Initialization completed in 0.01 seconds.")}));
}

}  // namespace
}  // namespace QuillmoorGames::PrivacyPolicyPopup
