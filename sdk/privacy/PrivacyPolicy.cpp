#include "sdk/privacy/PrivacyPolicy.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "sdk/core/managers/CoroutineManager.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

using Toskel::InitializationResult;
using Toskel::Managers::TimeoutManager;

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Keeps the fetched body in `text`; false when the request failed.
bool TakeBody(const engine::Task<std::string>& request, std::string& text) {
  if (!request.isCompletedSuccessfully()) return false;
  text = request.Get();
  return true;
}

}  // namespace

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

void PrivacyPolicy::SetTextFetch(TextFetch fetch) { Instance().textFetch_ = std::move(fetch); }

void PrivacyPolicy::Initialize(SetResult setResult) {
  setResult_ = std::move(setResult);
  std::shared_ptr<PrivacyPolicyConfig> config = Config();
  if (config->Mode() == RedirectMode::OpenWebpage) {
    logger_->Info("Using Offline mode");
    if (config->privacyPolicyText.empty()) config->privacyPolicyText = OfflinePrivacyPolicyText;
    if (config->termsAndConditionsText.empty()) config->termsAndConditionsText = OfflineTermsAndConditionsText;
    setResult_(InitializationResult::Initialized);
    return;
  }
  if (TimeoutManager* manager = TimeoutManager::Instance()) {
    manager->CreateContext(TimeoutContext, config->fetchRequestTimeout);
  }
  fetchRoutine_ = Toskel::Coroutines::Extensions::Start(FetchTexts());
}

engine::Task<std::string> PrivacyPolicy::Request(const std::string& url) const {
  if (IsBlank(url)) return {};
  engine::Task<std::string> request;
  if (!textFetch_) {
    request = engine::FromException<std::string>(std::make_exception_ptr(std::runtime_error("no web requests")));
  } else {
    try {
      request = textFetch_(url);
    } catch (...) {
      request = engine::FromException<std::string>(std::current_exception());
    }
  }
  // A request left in flight by a timeout finishes unread; its failure is no news then.
  request.ContinueWith([](const engine::Task<std::string>& done) { done.exception(); });
  return request;
}

engine::Routine PrivacyPolicy::FetchTexts() {
  const engine::CancellationToken gone = lifetime().token();
  if (TimeoutManager* manager = TimeoutManager::Instance()) {
    timeout_ = manager->StartListeningForTimeout(TimeoutContext, [this] { OnTimeout(); });
  }
  std::shared_ptr<PrivacyPolicyConfig> config = Config();
  const engine::Task<std::string> privacyRequest = Request(config->privacyPolicyTextFetchURL.url);
  const engine::Task<std::string> termsRequest = Request(config->termsAndConditionsTextFetchURL.url);

  if (privacyRequest.valid()) {
    if (!privacyRequest.isCompleted()) {
      auto untilDone = engine::WaitUntilTrue([privacyRequest] { return privacyRequest.isCompleted(); });
      co_await untilDone;
      if (gone.isCancellationRequested()) co_return;
    }
    if (!TakeBody(privacyRequest, config->privacyPolicyText)) logger_->Error("Privacy Policy couldn't be fetched");
  } else if (config->privacyPolicyText.empty()) {
    logger_->Error("Privacy Policy URL is invalid");
  } else {
    logger_->Warn("Privacy Policy URL is invalid, using default text");
  }

  if (termsRequest.valid()) {
    if (!termsRequest.isCompleted()) {
      auto untilDone = engine::WaitUntilTrue([termsRequest] { return termsRequest.isCompleted(); });
      co_await untilDone;
      if (gone.isCancellationRequested()) co_return;
    }
    if (!TakeBody(termsRequest, config->termsAndConditionsText)) {
      logger_->Error("Terms and conditions couldn't be fetched");
    }
  } else if (config->termsAndConditionsText.empty()) {
    logger_->Error("Terms and conditions URL is invalid");
  } else {
    logger_->Warn("Terms and conditions URL is invalid, using default text");
  }

  timeout_.Disconnect();
  setResult_(InitializationResult::Initialized);
}

void PrivacyPolicy::OnTimeout() {
  Toskel::Coroutines::Extensions::Stop(fetchRoutine_);
  timeout_.Disconnect();
  SetFailureReason(Toskel::FailureReason::Timeout);
  setResult_(InitializationResult::FailedToInitialize);
}

}  // namespace QuillmoorGames::PrivacyPolicyPopup
