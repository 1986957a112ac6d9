/*
 * Runs one popup from creation to removal. OnCreate connects the close button, the back key and
 * the animator's end event. Both the button and the back key lead to Close, which only begins the
 * closing: it fires the trigger and tells OnClosing listeners, while the object lives on until the
 * animation calls OnClosed. Widget references may be unset, and the code then skips that widget.
 */
#include "sdk/privacy/PrivacyPolicyView.h"

// Before the managers: their Toskel::Utilities namespace would hide the loggers' Utilities from
// the module bases.
#include "sdk/privacy/PrivacyPolicy.h"

#include "platform/engine/ObjectFieldCodecs.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

using Toskel::Managers::GlobalEventsManager;

namespace {
// One signal shared by all popups, so a listener needs no particular instance and isn't told which
// one is closing.
struct ViewEvents {
  engine::Signal<void()> closing;
};
}  // namespace

const int PrivacyPolicyView::close = engine::anim::Animator::StringToHash("close");

engine::Sink<void()> PrivacyPolicyView::OnClosing() { return Toskel::ClassState<ViewEvents>::Get().closing; }

std::string PrivacyPolicyView::Title() const { return title ? title->text() : std::string(); }

void PrivacyPolicyView::SetTitle(std::string text) {
  // Does nothing when the template has no title widget; Title then gives an empty string.
  if (engine::ui::Text* shown = title.get()) shown->setText(std::move(text));
}

std::string PrivacyPolicyView::Text() const { return markdownRenderer ? markdownRenderer->source() : std::string(); }

void PrivacyPolicyView::SetText(std::string markdown) {
  if (engine::ui::MarkdownView* renderer = markdownRenderer.get()) renderer->setSource(std::move(markdown));
}

void PrivacyPolicyView::OnCreate() {
  if (engine::ui::Button* button = closeButton.get()) closeClick_ = button->onClick.AddListener([this] { Close(); });
  backButton_ = GlobalEventsManager::OnSystemBackButtonClickedOnAndroid().Connect(
      [this](const std::optional<std::string>& activeUi) { OnSystemBackButton(activeUi); });
  GlobalEventsManager::SetActiveUI(std::string(ActiveUIName));
  if (engine::anim::Animator* closing = animator.get()) {
    closing->SetEventHandler("OnClosed", [this](const engine::anim::AnimationEvent&) { OnClosed(); });
  }
}

void PrivacyPolicyView::OnSystemBackButton(const std::optional<std::string>& activeUi) {
  // An empty optional never equals the name, so a back key pressed with no active UI is ignored.
  if (activeUi != ActiveUIName) return;
  std::shared_ptr<PrivacyPolicyConfig> config = PrivacyPolicy::Config();
  // The setting is read at each key press, so a change applies to popups already open.
  if (config && config->_androidSystemBackButtonEnabled) Close();
}

void PrivacyPolicyView::Close() {
  // Cleared only while it still holds this name; if another UI has taken the back key since, its
  // claim stays.
  if (GlobalEventsManager::ActiveUI() == ActiveUIName) GlobalEventsManager::SetActiveUI(std::nullopt);
  // Disconnected before the animation plays, so further clicks can't start the closing again.
  closeClick_.Disconnect();
  if (engine::anim::Animator* closing = animator.get()) closing->SetTrigger(close);
  Toskel::ClassState<ViewEvents>::Get().closing.Emit();
}

void PrivacyPolicyView::OnClosed() {
  backButton_.Disconnect();
  engine::SceneObject::Destroy(sceneObject());
}

void PrivacyPolicyView::DeclareFields(engine::FieldList<PrivacyPolicyView>& fields) {
  fields.Add("title", &PrivacyPolicyView::title)
      .Add("markdownRenderer", &PrivacyPolicyView::markdownRenderer)
      .Add("closeButton", &PrivacyPolicyView::closeButton)
      .Add("animator", &PrivacyPolicyView::animator);
}

}  // namespace QuillmoorGames::PrivacyPolicyPopup
