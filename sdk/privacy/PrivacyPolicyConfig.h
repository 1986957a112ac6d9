#pragma once
// PrivacyPolicyConfig: the settings of the privacy-policy popup module, loaded from
// "Config/PrivacyPolicyConfig". They say how the policy and the terms are shown (a popup in the
// game with texts fetched as markdown at start-up, or the system browser on a page), where the
// texts and pages are, the fallback texts, and how long the start-up fetch may take.
//
//   std::shared_ptr<PrivacyPolicyConfig> config = PrivacyPolicy::Config();
//   if (config->Mode() == RedirectMode::OpenWebpage) engine::Application::OpenURL(config->privacyPolicyURL);
//
// The popup mode needs the network: the module base fails its start offline with NoInternet and
// starts it again once the network returns. No field is remotely configurable.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/async/Task.h"
#include "sdk/core/module/ModuleConfig.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

enum class RedirectMode : std::int32_t {
  InGamePopup = 0,  // a popup rendered from the fetched markdown texts
  OpenWebpage = 1,  // the page address in the system browser
};

// How the settings editor shows the result of an address check.
enum class MessageType : std::int32_t { None = 0, Info = 1, Warning = 2, Error = 3 };

}  // namespace QuillmoorGames::PrivacyPolicyPopup

template <>
struct engine::EnumNames<QuillmoorGames::PrivacyPolicyPopup::RedirectMode> {
  static constexpr std::pair<QuillmoorGames::PrivacyPolicyPopup::RedirectMode, std::string_view> values[] = {
      {QuillmoorGames::PrivacyPolicyPopup::RedirectMode::InGamePopup, "InGamePopup"},
      {QuillmoorGames::PrivacyPolicyPopup::RedirectMode::OpenWebpage, "OpenWebpage"}};
};

template <>
struct engine::EnumNames<QuillmoorGames::PrivacyPolicyPopup::MessageType> {
  static constexpr std::pair<QuillmoorGames::PrivacyPolicyPopup::MessageType, std::string_view> values[] = {
      {QuillmoorGames::PrivacyPolicyPopup::MessageType::None, "None"},
      {QuillmoorGames::PrivacyPolicyPopup::MessageType::Info, "Info"},
      {QuillmoorGames::PrivacyPolicyPopup::MessageType::Warning, "Warning"},
      {QuillmoorGames::PrivacyPolicyPopup::MessageType::Error, "Error"}};
};

namespace QuillmoorGames::PrivacyPolicyPopup {

// One address in the settings with the result of its last check from the settings editor. Run
// time reads only `url`; the check never gates anything. HtmlUrl and MarkdownUrl differ only in
// the content type the check requires.
class CheckedUrl {
 public:
  bool valid = false;
  std::string message = "Not Yet Validated!";
  MessageType type = MessageType::Error;
  std::string url;

  operator const std::string&() const { return url; }  // NOLINT: the address stands for the record
  explicit operator bool() const { return valid; }
  bool ShowErrorInfoBox() const { return !valid; }
  bool ShowSuccessInfoBox() const { return valid; }

  static void DeclareFields(engine::FieldList<CheckedUrl>& fields);

 protected:
  // The settings editor's check, as an asynchronous task that writes only this record: the address
  // trimmed; blank, or not starting with "https://", fails at once; else a HEAD request asking for
  // `requiredType` must answer that media type (else `wrongTypeMessage`) with a success status.
  engine::Task<void> Validate(std::string requiredType, std::string wrongTypeMessage);
};

// A page address: it must answer "text/html".
class HtmlUrl : public CheckedUrl {
 public:
  static constexpr std::string_view RequiredContentType = "text/html";
  static constexpr std::string_view WrongTypeMessage = "Invalid URL! URL must return a html file!";
  engine::Task<void> Validate() { return CheckedUrl::Validate(std::string(RequiredContentType), std::string(WrongTypeMessage)); }
  static void DeclareFields(engine::FieldList<HtmlUrl>& fields) { fields.Base<CheckedUrl>(); }
};

// A markdown text address: it must answer "text/markdown".
class MarkdownUrl : public CheckedUrl {
 public:
  static constexpr std::string_view RequiredContentType = "text/markdown";
  static constexpr std::string_view WrongTypeMessage = "Invalid URL! URL must return a markdown file!";
  engine::Task<void> Validate() { return CheckedUrl::Validate(std::string(RequiredContentType), std::string(WrongTypeMessage)); }
  static void DeclareFields(engine::FieldList<MarkdownUrl>& fields) { fields.Base<CheckedUrl>(); }
};

class PrivacyPolicyConfig : public Toskel::ModuleConfig {
 public:
  // The pages opened in web-page mode.
  HtmlUrl privacyPolicyURL;
  HtmlUrl termsAndConditionsURL;
  // Seconds the start-up fetch may take: the length of the timeout context "PrivacyPolicy".
  float fetchRequestTimeout = 2.5f;
  // Markdown sources of the two texts; blank: no fetch.
  MarkdownUrl privacyPolicyTextFetchURL;
  MarkdownUrl termsAndConditionsTextFetchURL;
  // Fallback texts, replaced by the fetched ones.
  std::string privacyPolicyText;
  std::string termsAndConditionsText;
  // The popup when the screen's height is at least its width, and when it is wider than high.
  engine::AssetRef<engine::ObjectFile> portraitTemplate;
  engine::AssetRef<engine::ObjectFile> wideScreenTemplate;
  // The system back key closes the popup.
  bool _androidSystemBackButtonEnabled = true;

  PrivacyPolicyConfig() { SetMode(RedirectMode::InGamePopup); }

  // How the texts are shown. Setting it sets InternetRequired too: exactly the popup mode needs the
  // network, to fetch its texts at start-up.
  RedirectMode Mode() const { return mode_; }
  void SetMode(RedirectMode mode) {
    mode_ = mode;
    InternetRequired = mode == RedirectMode::InGamePopup;
  }
  // For the settings editor: the popup's own settings apply.
  bool ShouldShowInGamePopupConfig() const { return mode_ == RedirectMode::InGamePopup; }

  static void DeclareFields(engine::FieldList<PrivacyPolicyConfig>& fields);

 private:
  RedirectMode mode_ = RedirectMode::InGamePopup;
};

}  // namespace QuillmoorGames::PrivacyPolicyPopup
