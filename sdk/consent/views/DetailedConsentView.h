#pragma once
// DetailedConsentView: the default consent popup's behaviour. Initialize() writes the product name
// into the heading's "{0}" and takes the OK button; OK stores the answer Yes and sets the
// animator's bool "close", whose closing clip ends with the event "OnClose", which reports the
// dismissal to the consent module. A tap on the consent text's link "privacy" or "terms" (found
// through the camera the tap was pressed through, none for a popup on the screen) opens the
// privacy policy or the terms over the popup; a tap anywhere else does nothing.

#include "platform/anim/Animator.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "sdk/consent/ConsentPromptViewBase.h"

namespace QuillmoorGames::DataUsageConsent {

class DetailedConsentView : public ConsentPromptViewBase, public engine::ui::ClickReceiver {
 public:
  // The animator's bool that plays the closing clip.
  static const int close;

  engine::Ref<engine::anim::Animator> popupAnimator;
  engine::Ref<engine::ui::Text> thanksForDownloadingText;
  engine::Ref<engine::ui::Text> consentText;
  engine::Ref<engine::ui::Button> okButton;

  void Initialize() override;
  void OnOkClick();
  // The closing clip's end.
  void OnClose();
  void OnPointerClick(const engine::ui::PointerEvent& event) override;
  // The settings editor's check of the template's references.
  void OnValidate();

  static void OpenPrivacyPolicy();
  static void OpenTermsAndConditions();

  static void DeclareFields(engine::FieldList<DetailedConsentView>& fields);

 protected:
  void OnDisabled() override;

 private:
  engine::ScopedConnection okClick_;
};

}  // namespace QuillmoorGames::DataUsageConsent
