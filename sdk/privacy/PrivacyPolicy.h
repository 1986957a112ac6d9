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
// The texts come as GET requests of the engine's web client, each bounded by its time limits.
//
// Showing them: DisplayPrivacyPolicy / DisplayTermsAndConditions open the page address in the
// system browser in web-page mode; in popup mode each call makes a new popup (PrivacyPolicyView)
// from the wide-screen template when the screen is wider than high, else from the portrait one,
// titled "Privacy Policy" or "Terms & Conditions", with the current text. Without that template
// it is the Error "No <portraitTemplate|wideScreenTemplate> is set; the popup can't be shown." and
// nothing shows. CloseActivePopup closes the last popup made, when it is still there. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/async/Task.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/Module.h"
#include "platform/web/WebRequest.h"
#include "sdk/privacy/PrivacyPolicyConfig.h"
#include "sdk/privacy/PrivacyPolicyView.h"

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

  PrivacyPolicy() = default;

  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

  // The current texts and page addresses of the settings; empty without settings.
  static std::string PrivacyPolicyText();
  static std::string TermsAndConditionsText();
  static std::string PrivacyPolicyURL();
  static std::string TermsAndConditionsURL();

  static void DisplayPrivacyPolicy();
  static void DisplayTermsAndConditions();
  static void CloseActivePopup();
  // The last popup made; none once it is gone.
  static PrivacyPolicyView* ActiveView();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  engine::Routine FetchTexts();
  // The request for `url`, or none for a blank address.
  std::shared_ptr<engine::web::Operation> Request(const std::string& url) const;
  void OnTimeout();
  static void Display(const std::string& title, const std::string& text, const std::string& pageAddress);

  SetResult setResult_;
  engine::RoutineHandle fetchRoutine_;
  engine::Ref<PrivacyPolicyView> activeView_;
  // The start's timeout listener; stops listening when the module goes.
  engine::ScopedConnection timeout_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("PrivacyPolicy");
};

// The module's page on the debug options panel: the base's options, and buttons that show the
// two texts.
class PrivacyPolicyDebugger : public Toskel::ModuleDebugger<PrivacyPolicyDebugger, PrivacyPolicy, PrivacyPolicyConfig> {
 protected:
  void InitializeOptionalParameters() override {
    AddOptionalButton("DisplayPrivacyPolicy", [] { PrivacyPolicy::DisplayPrivacyPolicy(); }, 0);
    AddOptionalButton("DisplayTermsAndConditions", [] { PrivacyPolicy::DisplayTermsAndConditions(); }, 0);
  }
};

}  // namespace QuillmoorGames::PrivacyPolicyPopup
