#pragma once
// Views::GDPRPermissionView: the consent popup's view, with its policy links. A tap on the link
// "privacy" of the consent text opens the privacy-policy page, on "terms" the terms page (both
// from GameLinks); a tap anywhere else, or on another link, does nothing. The agree and close
// buttons are wired by nothing in the game. It has no view model.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "sdk/localization/LocalizedViewBase.h"

namespace Views {

class GDPRPermissionView : public Rendal::Views::AnimatedView, public engine::ui::ClickReceiver {
 public:
  static constexpr const char* kPrivacyLink = "privacy";
  static constexpr const char* kTermsLink = "terms";

  static void DeclareFields(engine::FieldList<GDPRPermissionView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("agreeButton", &GDPRPermissionView::agreeButton)
        .Add("closeButton", &GDPRPermissionView::closeButton)
        .Add("consentText", &GDPRPermissionView::consentText)
        .Add("localize", &GDPRPermissionView::localize);
  }

  engine::ui::Button* AgreeButton() const { return agreeButton.get(); }
  engine::ui::Button* CloseButton() const { return closeButton.get(); }

  void OnPointerClick(const engine::ui::PointerEvent& event) override;

  engine::Ref<engine::ui::Button> agreeButton;
  engine::Ref<engine::ui::Button> closeButton;
  // The consent text with its links.
  engine::Ref<engine::ui::Text> consentText;
  // The localized-string binding of the consent text, set in the scene.
  engine::Ref<QuillmoorGames::Localization::LocalizedViewBase> localize;
};

}  // namespace Views
