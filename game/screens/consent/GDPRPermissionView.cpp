/*
 * Maps a tap to a link index in the consent text, then the link's id to one of two web pages.
 */
#include "game/screens/consent/GDPRPermissionView.h"

#include <string>

#include "game/ui/GameLinks.h"
#include "platform/engine/Application.h"

namespace Views {

void GDPRPermissionView::OnPointerClick(const engine::ui::PointerEvent& event) {
  const engine::ui::Text* text = consentText.get();
  if (!text) return;
  const int link = text->FindLinkAt(event.position);
  // A negative index means the tap hit no link, and it must not reach the cast below.
  if (link < 0) return;
  const std::string& id = text->links()[static_cast<std::size_t>(link)].id;
  if (id == kPrivacyLink) {
    engine::Application::OpenURL(GameLinks::Load()->privacyPolicyPage);
  } else if (id == kTermsLink) {
    engine::Application::OpenURL(GameLinks::Load()->termsPage);
  }
}

}  // namespace Views
