#pragma once
// PrivacyPolicy: the SDK module that shows the game's privacy policy and its terms and conditions,
// either in a popup in the game, with both texts fetched as markdown at start-up, or as pages in
// the system browser (PrivacyPolicyConfig::Mode). The start-up chain starts it just before the
// consent module, which waits for its final state, whichever it is.
//
//   PrivacyPolicy::Instance().Initialize();
//   PrivacyPolicy::Instance().WhenReady([](InitializationResult) { /* texts as good as they get */ });
//   std::string text = PrivacyPolicy::PrivacyPolicyText();
//
// Start (after the module base's gates; popup mode needs the network):
//   - web-page mode: Info "Using Offline mode", empty texts get built-in warnings, Initialized.
//   - popup mode: the timeout context "PrivacyPolicy" is made with fetchRequestTimeout seconds of
//     real time, and a routine on CoroutineManager fetches both texts at once. A blank address is
//     not fetched (Error "... URL is invalid" without a fallback text, Warn "... URL is invalid,
//     using default text" with one); a failed fetch keeps the fallback (Error "... couldn't be
//     fetched"). Then Initialized: fetch failures do not fail the module.
//     When the context times out first: the routine stops, FailedToInitialize with Timeout, and
//     the texts stay as they were; a request still in flight finishes unread.
//
// The texts come over the network through the module's text fetch (SetTextFetch); until one is
// installed every fetch fails. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/privacy/PrivacyPolicyConfig.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

class PrivacyPolicyDebugger;

class PrivacyPolicy : public Toskel::Module<PrivacyPolicy, PrivacyPolicyConfig, PrivacyPolicyDebugger> {
 public:
  // The timeout context of the start-up fetch.
  static constexpr std::string_view TimeoutContext = "PrivacyPolicy";
  static constexpr std::string_view OfflinePrivacyPolicyText =
      "WARNING: YOU ARE IN OFFLINE MODE AND\nNO PRIVACY POLICY TEXT FOUND IN CONFIG\nPLEASE ENTER PP TEXT";
  static constexpr std::string_view OfflineTermsAndConditionsText =
      "WARNING: YOU ARE IN OFFLINE MODE AND\nNO TERMS AND CONDITIONS TEXT FOUND IN CONFIG\nPLEASE ENTER TC TEXT";

  // A GET of `url`: a task with the response body, or a failure (unreachable host, a status that
  // is not a success). Runs on the main thread; the task may complete on any thread.
  using TextFetch = std::function<engine::Task<std::string>(const std::string& url)>;

  PrivacyPolicy() = default;

  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

  // The current texts and page addresses of the settings; empty without settings.
  static std::string PrivacyPolicyText();
  static std::string TermsAndConditionsText();
  static std::string PrivacyPolicyURL();
  static std::string TermsAndConditionsURL();

  // Replaces how texts are fetched; none: every fetch fails.
  static void SetTextFetch(TextFetch fetch);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  engine::Routine FetchTexts();
  // The request for `url`, or an empty task for a blank address.
  engine::Task<std::string> Request(const std::string& url) const;
  void OnTimeout();

  SetResult setResult_;
  engine::RoutineHandle fetchRoutine_;
  TextFetch textFetch_;
  // The start's timeout listener; stops listening when the module goes.
  engine::ScopedConnection timeout_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("PrivacyPolicy");
};

// The module's page on the debug options panel: the base's options.
class PrivacyPolicyDebugger : public Toskel::ModuleDebugger<PrivacyPolicyDebugger, PrivacyPolicy, PrivacyPolicyConfig> {
 protected:
  void InitializeOptionalParameters() override {}
};

}  // namespace QuillmoorGames::PrivacyPolicyPopup
