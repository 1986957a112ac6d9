/*
 * Carries the user's answer from the consent popup to the consent module in two steps. OK stores
 * the answer at once and starts the closing animation; the dismissal is reported later, when the
 * animation raises its end event. Link taps take a path of their own and change neither the answer
 * nor the animator. Initialize has to run first, since it connects both the button and the
 * animation event.
 */
#include "sdk/consent/views/DetailedConsentView.h"

#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/base/Log.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/privacy/PrivacyPolicy.h"

namespace QuillmoorGames::DataUsageConsent {

const int DetailedConsentView::close = engine::anim::Animator::StringToHash("close");

void DetailedConsentView::Initialize() {
  if (engine::ui::Text* heading = thanksForDownloadingText.get()) {
    heading->setText(Utilities::Format(heading->text(), engine::Application::productName()));
  }
  if (engine::ui::Button* button = okButton.get()) okClick_ = button->onClick.AddListener([this] { OnOkClick(); });
  if (engine::anim::Animator* animator = popupAnimator.get()) {
    animator->SetEventHandler("OnClose", [this](const engine::anim::AnimationEvent&) { OnClose(); });
  }
}

void DetailedConsentView::OnOkClick() {
  // Stored before the animation starts, so the answer does not depend on the closing clip reaching
  // its end.
  DataUsageConsentManager::SetUserConsent(UserResponse::Yes);
  if (engine::anim::Animator* animator = popupAnimator.get()) animator->SetBool(close, true);
}

void DetailedConsentView::OnClose() { NotifyPromptDismissed(); }

void DetailedConsentView::OnPointerClick(const engine::ui::PointerEvent& event) {
  engine::ui::Text* text = consentText.get();
  if (!text) return;
  const int link = text->FindLinkAt(event.position, event.pressCamera.get());
  // A negative index means no link was hit. It has to be ruled out before the cast below, where -1
  // would become a huge unsigned index.
  if (link < 0) return;
  const std::string& id = text->links()[static_cast<std::size_t>(link)].id;
  if (id == "privacy") {
    OpenPrivacyPolicy();
  } else if (id == "terms") {
    OpenTermsAndConditions();
  }
}

void DetailedConsentView::OpenPrivacyPolicy() { PrivacyPolicyPopup::PrivacyPolicy::DisplayPrivacyPolicy(); }

void DetailedConsentView::OpenTermsAndConditions() { PrivacyPolicyPopup::PrivacyPolicy::DisplayTermsAndConditions(); }

void DetailedConsentView::OnDisabled() { okClick_.Disconnect(); }

void DetailedConsentView::OnValidate() {
  // A missing heading is only a warning, because the popup can still be answered without it; the
  // other three references are errors.
  if (!thanksForDownloadingText) {
    engine::Log::Write(engine::LogType::Warning, "", "thanksForDownloadingText is null, is there a missing reference?", name());
  }
  if (!consentText) engine::Log::Write(engine::LogType::Error, "", "consentText cannot be null.", name());
  if (!okButton) engine::Log::Write(engine::LogType::Error, "", "okButton; 'Confirm Button' cannot be null.", name());
  if (!popupAnimator) engine::Log::Write(engine::LogType::Error, "", "popupAnimator component is missing.", name());
}

void DetailedConsentView::DeclareFields(engine::FieldList<DetailedConsentView>& fields) {
  fields.Add("popupAnimator", &DetailedConsentView::popupAnimator)
      .Add("thanksForDownloadingText", &DetailedConsentView::thanksForDownloadingText)
      .Add("consentText", &DetailedConsentView::consentText)
      .Add("okButton", &DetailedConsentView::okButton);
}

}  // namespace QuillmoorGames::DataUsageConsent
