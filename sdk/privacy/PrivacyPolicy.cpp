/*
 * Fetches two texts at start-up, stores them in the shared settings object and shows them on
 * request. Initialize either finishes on the spot in web-page mode or starts the FetchTexts
 * routine, which races against a timeout listener; whichever ends first must shut the other down
 * so that a single result is reported. The getters and Display read the same settings object the
 * routine writes, so a popup shows whatever text is there when it opens. The last popup made is
 * remembered for CloseActivePopup.
 */
#include "sdk/privacy/PrivacyPolicy.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/ObjectFile.h"
#include "platform/render/Display.h"
#include "platform/web/WebClient.h"
#include "sdk/core/managers/CoroutineManager.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

using Toskel::InitializationResult;
using Toskel::Managers::TimeoutManager;

namespace {

// An empty string counts as blank, since all_of holds on an empty range. The lambda takes unsigned
// char because isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Keeps the fetched body in `text`; false when the request failed.
bool TakeBody(const engine::web::Operation& request, std::string& text) {
  // Returning before the assignment leaves `text` alone, which is how a failed fetch keeps the
  // fallback.
  if (!request.success()) return false;
  text = request.response().text();
  return true;
}

}  // namespace

// Reads the settings anew on each call, so the answer changes from the fallback to the fetched
// text once FetchTexts has stored it.
std::string PrivacyPolicy::PrivacyPolicyText() {
  auto config = Config();
  return config ? config->privacyPolicyText : std::string();
}

std::string PrivacyPolicy::TermsAndConditionsText() {
  auto config = Config();
  return config ? config->termsAndConditionsText : std::string();
}

std::string PrivacyPolicy::PrivacyPolicyURL() {
  auto config = Config();
  return config ? config->privacyPolicyURL.url : std::string();
}

std::string PrivacyPolicy::TermsAndConditionsURL() {
  auto config = Config();
  return config ? config->termsAndConditionsURL.url : std::string();
}

PrivacyPolicyView* PrivacyPolicy::ActiveView() { return Instance().activeView_.get(); }

void PrivacyPolicy::DisplayPrivacyPolicy() { Display("Privacy Policy", PrivacyPolicyText(), PrivacyPolicyURL()); }

void PrivacyPolicy::DisplayTermsAndConditions() {
  Display("Terms & Conditions", TermsAndConditionsText(), TermsAndConditionsURL());
}

void PrivacyPolicy::Display(const std::string& title, const std::string& text, const std::string& pageAddress) {
  std::shared_ptr<PrivacyPolicyConfig> config = Config();
  PrivacyPolicy& module = Instance();
  if (!config) return;
  if (config->Mode() == RedirectMode::OpenWebpage) {
    engine::Application::OpenURL(pageAddress);
    return;
  }
  // A square screen, say 1000 by 1000, is not wide and gets the portrait template.
  const bool wide = engine::render::Display::width() > engine::render::Display::height();
  const engine::AssetRef<engine::ObjectFile>& chosen = wide ? config->wideScreenTemplate : config->portraitTemplate;
  std::shared_ptr<engine::ObjectFile> layout = chosen.get();
  if (!layout) {
    module.logger_->Error(std::string("No ") + (wide ? "wideScreenTemplate" : "portraitTemplate") +
                          " is set; the popup can't be shown.");
    return;
  }
  engine::SceneObject popup = engine::Instantiate(*layout);
  PrivacyPolicyView* view = popup ? popup.FindComponentInChildren<PrivacyPolicyView>(true) : nullptr;
  if (!view) {
    // Without a view nothing here could fill or close the instance, so it is destroyed before the
    // error is logged.
    if (popup) engine::SceneObject::Destroy(popup);
    module.logger_->Error("The template \"" + chosen.path() + "\" gives no PrivacyPolicyView; the popup can't be shown.");
    return;
  }
  // Replaces the reference to an earlier popup without closing it; that popup stays open but
  // CloseActivePopup no longer reaches it.
  module.activeView_ = view;
  view->SetTitle(title);
  view->SetText(text);
}

void PrivacyPolicy::CloseActivePopup() {
  if (PrivacyPolicyView* view = Instance().activeView_.get()) view->Close();
}

void PrivacyPolicy::Initialize(SetResult setResult) {
  setResult_ = std::move(setResult);
  std::shared_ptr<PrivacyPolicyConfig> config = Config();
  // This branch reports its result before Initialize returns, with no routine and no timeout
  // context.
  if (config->Mode() == RedirectMode::OpenWebpage) {
    logger_->Info("Using Offline mode");
    if (config->privacyPolicyText.empty()) config->privacyPolicyText = OfflinePrivacyPolicyText;
    if (config->termsAndConditionsText.empty()) config->termsAndConditionsText = OfflineTermsAndConditionsText;
    setResult_(InitializationResult::Initialized);
    return;
  }
  // The context has to exist before the routine starts, because FetchTexts begins by listening to
  // it by name.
  if (TimeoutManager* manager = TimeoutManager::Instance()) {
    manager->CreateContext(TimeoutContext, config->fetchRequestTimeout);
  }
  fetchRoutine_ = Toskel::Coroutines::Extensions::Start(FetchTexts());
}

std::shared_ptr<engine::web::Operation> PrivacyPolicy::Request(const std::string& url) const {
  if (IsBlank(url)) return nullptr;
  // A request left in flight by a timeout finishes unread.
  return engine::web::WebClient::Current().Start(engine::web::Request(url));
}

engine::Routine PrivacyPolicy::FetchTexts() {
  // Taken before the first suspension. After a co_await the module may be gone, so the token is
  // checked before any member is used again.
  const engine::CancellationToken gone = lifetime().token();
  if (TimeoutManager* manager = TimeoutManager::Instance()) {
    timeout_ = manager->StartListeningForTimeout(TimeoutContext, [this] { OnTimeout(); });
  }
  std::shared_ptr<PrivacyPolicyConfig> config = Config();
  // Both requests start before either is awaited, so their waits overlap: answers after 1 and 2
  // seconds take about 2 seconds together, not 3.
  const std::shared_ptr<engine::web::Operation> privacyRequest = Request(config->privacyPolicyTextFetchURL.url);
  const std::shared_ptr<engine::web::Operation> termsRequest = Request(config->termsAndConditionsTextFetchURL.url);

  if (privacyRequest) {
    if (!privacyRequest->isDone()) {
      auto untilDone = engine::WaitUntilTrue([privacyRequest] { return privacyRequest->isDone(); });
      co_await untilDone;
      if (gone.isCancellationRequested()) co_return;
    }
    if (!TakeBody(*privacyRequest, config->privacyPolicyText)) logger_->Error("Privacy Policy couldn't be fetched");
  } else if (config->privacyPolicyText.empty()) {
    logger_->Error("Privacy Policy URL is invalid");
  } else {
    logger_->Warn("Privacy Policy URL is invalid, using default text");
  }

  // The terms are read only after the policy is settled, even when their answer came first.
  if (termsRequest) {
    if (!termsRequest->isDone()) {
      auto untilDone = engine::WaitUntilTrue([termsRequest] { return termsRequest->isDone(); });
      co_await untilDone;
      if (gone.isCancellationRequested()) co_return;
    }
    if (!TakeBody(*termsRequest, config->termsAndConditionsText)) {
      logger_->Error("Terms and conditions couldn't be fetched");
    }
  } else if (config->termsAndConditionsText.empty()) {
    logger_->Error("Terms and conditions URL is invalid");
  } else {
    logger_->Warn("Terms and conditions URL is invalid, using default text");
  }

  // Stops listening before the result is reported; otherwise the context running out later would
  // still call OnTimeout and turn a finished start into a failure.
  timeout_.Disconnect();
  setResult_(InitializationResult::Initialized);
}

void PrivacyPolicy::OnTimeout() {
  // The routine is stopped first so that it can't resume, store a late text and report Initialized
  // after the failure below.
  Toskel::Coroutines::Extensions::Stop(fetchRoutine_);
  timeout_.Disconnect();
  // The reason is set before the result, so whatever reacts to the result finds it in place.
  SetFailureReason(Toskel::FailureReason::Timeout);
  setResult_(InitializationResult::FailedToInitialize);
}

}  // namespace QuillmoorGames::PrivacyPolicyPopup
