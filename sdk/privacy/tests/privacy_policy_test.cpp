#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Task.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"

namespace QuillmoorGames::PrivacyPolicyPopup {
namespace {

using namespace Toskel::testing;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using Toskel::Managers::TimeoutManager;

constexpr const char* kPrivacyAddress = "https://policies.test/privacy.md";
constexpr const char* kTermsAddress = "https://policies.test/terms.md";

class PrivacyStart : public ShippedContentFixture {
 protected:
  PrivacyStart() {
    config.privacyPolicyTextFetchURL.url = kPrivacyAddress;
    config.termsAndConditionsTextFetchURL.url = kTermsAddress;
    config.privacyPolicyText = "fallback policy";
    config.termsAndConditionsText = "fallback terms";
  }

  // Fetches that the test answers by address.
  void ScriptFetches() {
    PrivacyPolicy::SetTextFetch([this](const std::string& url) {
      requested.push_back(url);
      return answers[url].task();
    });
  }
  std::vector<Line> Lines() const { return LinesOf(capture, "PrivacyPolicy"); }

  PrivacyPolicy& module = PrivacyPolicy::Instance();
  PrivacyPolicyConfig& config = *PrivacyPolicy::Config();
  std::map<std::string, engine::TaskCompletionSource<std::string>> answers;
  std::vector<std::string> requested;
};

using PrivacySettings = ShippedContentFixture;

TEST_F(PrivacySettings, TheShippedSettingsShowTheirOwnTextsInAPopup) {
  std::shared_ptr<PrivacyPolicyConfig> shipped = PrivacyPolicy::Config();
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Error) + capture.Count(engine::LogType::Warning), 0u);
  EXPECT_FALSE(shipped->AutoInitialize);  // the start-up chain starts it
  EXPECT_EQ(shipped->Mode(), RedirectMode::InGamePopup);
  EXPECT_TRUE(shipped->InternetRequired);
  EXPECT_FLOAT_EQ(shipped->fetchRequestTimeout, 2.5f);
  EXPECT_TRUE(shipped->_androidSystemBackButtonEnabled);
  EXPECT_EQ(shipped->privacyPolicyURL.message, "Not Yet Validated!");
  EXPECT_EQ(shipped->privacyPolicyURL.type, MessageType::Error);
  EXPECT_FALSE(shipped->privacyPolicyTextFetchURL);
  EXPECT_NE(PrivacyPolicy::PrivacyPolicyText().find("# Privacy Policy"), std::string::npos);
  EXPECT_NE(PrivacyPolicy::TermsAndConditionsText().find("# Terms & Conditions"), std::string::npos);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    capture.Clear();
    SetOnline(false);
    PrivacyPolicyConfig& settings = *PrivacyPolicy::Config();
    settings.SetMode(RedirectMode::OpenWebpage);
    settings.privacyPolicyText = c.policy;
    settings.termsAndConditionsText = c.terms;
    PrivacyPolicy::Instance().Initialize();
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
  const std::vector<Case> cases = {
      {"blank addresses, fallbacks set", "", "  ", "kept",
       {Warn("Privacy Policy URL is invalid, using default text"),
        Warn("Terms and conditions URL is invalid, using default text")}},
      {"blank addresses, no fallbacks", "", "", "",
       {Error("Privacy Policy URL is invalid"), Error("Terms and conditions URL is invalid")}},
      {"addresses but no web requests", kPrivacyAddress, kTermsAddress, "kept",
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
    RunFrame();
    EXPECT_EQ(PrivacyPolicy::Instance().State().Value(), R::Initialized);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), c.fallback);
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), c.fallback);
    std::vector<Line> expected = {Info("Initializing...")};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back(Info("Initialization completed in 0 seconds."));
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(TimeoutManager::Instance()->ListenerCount(PrivacyPolicy::TimeoutContext), 0u);
  }
}

TEST_F(PrivacyStart, BothTextsAreFetchedAtOnceAndAFailedOneKeepsItsFallback) {
  ScriptFetches();
  module.Initialize();
  EXPECT_EQ(requested, (std::vector<std::string>{kPrivacyAddress, kTermsAddress}));
  RunSeconds(1);
  answers[kTermsAddress].SetResult("# Fetched terms");
  RunSeconds(0.5);
  EXPECT_EQ(module.State().Value(), R::Initializing);  // still waiting for the policy
  answers[kPrivacyAddress].SetException(std::make_exception_ptr(std::runtime_error("404 Not Found")));
  RunFrame();

  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "fallback policy");
  EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "# Fetched terms");
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Error("Privacy Policy couldn't be fetched"),
                                        Info("Initialization completed in 1.51 seconds.")}));

  // The timeout context runs out later, but nobody listens any more.
  RunSeconds(2);
  EXPECT_TRUE(TimeoutManager::Instance()->HasTimedOut(PrivacyPolicy::TimeoutContext));
  EXPECT_EQ(module.State().Value(), R::Initialized);
}

TEST_F(PrivacyStart, AFetchSlowerThanTheTimeoutFailsTheStartAndReplacesNothingLater) {
  ScriptFetches();
  config.fetchRequestTimeout = 2.5f;
  module.Initialize();
  answers[kPrivacyAddress].SetResult("# Fetched policy");
  RunSeconds(2.4);
  EXPECT_EQ(module.State().Value(), R::Initializing);  // the policy is in; the terms are pending
  EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "# Fetched policy");

  RunSeconds(0.2);
  EXPECT_EQ(module.State().Value(), R::FailedToInitialize);
  EXPECT_EQ(module.FailureReason(), F::Timeout);

  answers[kTermsAddress].SetResult("# Fetched terms, too late");
  RunSeconds(1);
  EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "fallback terms");
  EXPECT_EQ(module.State().Value(), R::FailedToInitialize);
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."),
                                        Error("Initialization failed with reason: Timeout. It took 2.5 seconds.")}));
}

TEST_F(PrivacyStart, PopupModeWaitsForTheNetworkAndFetchesOnceItReturns) {
  ScriptFetches();
  SetOnline(false);
  std::vector<R> ready;
  module.WhenReady([&](R result) { ready.push_back(result); });
  module.Initialize();
  EXPECT_EQ(ready, std::vector<R>{R::FailedToInitialize});  // the consent module goes on with this
  EXPECT_EQ(module.FailureReason(), F::NoInternet);
  EXPECT_TRUE(requested.empty());

  SetOnline(true);
  EXPECT_EQ(requested.size(), 2u);
  answers[kPrivacyAddress].SetResult("# Policy");
  answers[kTermsAddress].SetResult("# Terms");
  RunFrame();
  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_EQ(Lines(), (std::vector<Line>{Warn("App is offline, will initialize again after being online."),
                                        Error("Initialization failed with reason: NoInternet. It took 0 seconds."),
                                        Info("LateInitializing..."),
                                        Info("Late Initialization completed in 0.01 seconds.")}));
}

}  // namespace
}  // namespace QuillmoorGames::PrivacyPolicyPopup
