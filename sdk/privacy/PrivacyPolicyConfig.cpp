/*
 * Checks an address with a HEAD request and declares which settings fields are stored under which
 * names. Validate first marks the record as pending, then rejects what it can without the network,
 * and leaves its outcome in `valid`, `message` and `type`. The field lists tie stored names to
 * members, so renaming an entry detaches it from existing settings files.
 */
#include "sdk/privacy/PrivacyPolicyConfig.h"

#include <algorithm>
#include <cctype>

#include "platform/web/WebClient.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

// The strings are taken by value so that copies live in the coroutine's frame; references could
// dangle once the caller goes on during the request.
engine::Task<void> CheckedUrl::Validate(std::string requiredType, std::string wrongTypeMessage) {
  message = "Validating...";
  valid = false;
  type = MessageType::Info;
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  url.erase(url.begin(), std::find_if_not(url.begin(), url.end(), blank));
  url.erase(std::find_if_not(url.rbegin(), url.rend(), blank).base(), url.end());
  auto fail = [this](std::string text) {
    message = std::move(text);
    valid = false;
    type = MessageType::Error;
  };
  if (url.empty()) {
    fail("Invalid URL! URL cannot be empty!");
    co_return;
  }
  if (!url.starts_with("https://")) {
    fail("Invalid URL! URL must start with 'https://'");
    co_return;
  }
  engine::web::Request head(url, engine::web::Method::Head);
  head.headers = {{"Accept", requiredType}};
  engine::Task<engine::web::Response> request = engine::web::WebClient::Current().Send(std::move(head));
  const engine::web::Response response = co_await request;
  if (!response.answered()) {
    fail("Invalid URL. Exception: " + response.error());
  } else if (response.mediaType() != requiredType) {
    // The media type is judged before the status: a 404 that answers "text/html" where
    // "text/markdown" is required reports the wrong type, not the status code.
    fail(wrongTypeMessage);
  } else if (response.success()) {
    message = "Valid URL!";
    valid = true;
    type = MessageType::Info;
  } else {
    fail("Invalid URL. Request responded with status code: " + engine::web::StatusName(response.status()));
  }
}

void CheckedUrl::DeclareFields(engine::FieldList<CheckedUrl>& fields) {
  fields.Add("valid", &CheckedUrl::valid)
      .Add("message", &CheckedUrl::message)
      // "type" names an asset's type in settings files, so the message kind is stored under another name.
      .Add("messageType", &CheckedUrl::type)
      .Add("url", &CheckedUrl::url);
}

// Mode is stored through its getter and setter rather than the raw member, so loading a value also
// updates InternetRequired.
void PrivacyPolicyConfig::DeclareFields(engine::FieldList<PrivacyPolicyConfig>& fields) {
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled)
      .Add("privacyPolicyURL", &PrivacyPolicyConfig::privacyPolicyURL)
      .Add("termsAndConditionsURL", &PrivacyPolicyConfig::termsAndConditionsURL)
      .Add("Mode", &PrivacyPolicyConfig::Mode, &PrivacyPolicyConfig::SetMode)
      // A negative wait would time the fetch out before it began.
      .Add("fetchRequestTimeout", &PrivacyPolicyConfig::fetchRequestTimeout, engine::Range{0, 600})
      .Add("privacyPolicyTextFetchURL", &PrivacyPolicyConfig::privacyPolicyTextFetchURL)
      .Add("termsAndConditionsTextFetchURL", &PrivacyPolicyConfig::termsAndConditionsTextFetchURL)
      .Add("privacyPolicyText", &PrivacyPolicyConfig::privacyPolicyText)
      .Add("termsAndConditionsText", &PrivacyPolicyConfig::termsAndConditionsText)
      .Add("portraitTemplate", &PrivacyPolicyConfig::portraitTemplate)
      .Add("wideScreenTemplate", &PrivacyPolicyConfig::wideScreenTemplate)
      .Add("_androidSystemBackButtonEnabled", &PrivacyPolicyConfig::_androidSystemBackButtonEnabled);
}

}  // namespace QuillmoorGames::PrivacyPolicyPopup
