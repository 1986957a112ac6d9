#pragma once
// PrivacyPolicyView: the popup that shows the privacy policy or the terms: a title, the markdown
// text and a close button, with an animator whose closing clip ends with the event "OnClosed".
//
// Made, it takes the close button, listens to the back key and owns it (ActiveUI
// "PrivacyPolicyView"); a back key naming it closes it while the settings allow the back key.
// Close(): gives the back key up when it still owns it, lets the button go, fires the animator's
// "close" trigger and raises OnClosing; the clip's end event (OnClosed) stops the back-key
// listening and destroys the popup. Several popups may be open; they share the one back-key name,
// so a back key closes them all.

#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/base/Signal.h"
#include "platform/ui/MarkdownView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

class PrivacyPolicyView : public engine::Component {
 public:
  static constexpr std::string_view ActiveUIName = "PrivacyPolicyView";
  // The animator trigger of the closing animation.
  static const int close;
  // Raised by every popup that begins to close.
  static engine::Sink<void()> OnClosing();

  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::MarkdownView> markdownRenderer;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::anim::Animator> animator;

  std::string Title() const;
  void SetTitle(std::string text);
  // The markdown source shown.
  std::string Text() const;
  void SetText(std::string markdown);

  void Close();
  // The closing animation's end.
  void OnClosed();

  static void DeclareFields(engine::FieldList<PrivacyPolicyView>& fields);

 protected:
  void OnCreate() override;

 private:
  void OnSystemBackButton(const std::optional<std::string>& activeUi);

  engine::ScopedConnection closeClick_;
  engine::ScopedConnection backButton_;
};

}  // namespace QuillmoorGames::PrivacyPolicyPopup
