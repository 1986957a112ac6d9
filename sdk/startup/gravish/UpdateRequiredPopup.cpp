/*
 * Runs the update popup from showing to destruction. OnEnabled reads the mode, shows the matching
 * buttons and connects their clicks, plus the back key in soft mode; OnDisabled undoes the
 * connections. The skip button and the back key both end in OnSkipVersionButton, which starts the
 * closing routine, while the update buttons only open the store page. The Closed signal is shared
 * by all popups and is how Gravish learns that the player has gone on.
 */
#include "sdk/startup/gravish/UpdateRequiredPopup.h"

// Before the managers: their Toskel::Utilities namespace would hide the loggers' Utilities from
// the module bases.
#include "sdk/startup/gravish/Gravish.h"

#include "platform/engine/Application.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Log.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::GravishModule {

using Toskel::Managers::GlobalEventsManager;

namespace {

// Held through ClassState rather than as a plain static, so that a registry reset drops the signal
// and its listeners.
struct PopupEvents {
  engine::Signal<void()> closed;
};

void ShowOnly(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* widget = button.get()) widget->sceneObject().SetActive(shown);
}

// The handler keeps a bare pointer to the popup, so the popup must hold the returned connection
// and drop it when disabled. An unset button gives an empty connection.
engine::ScopedConnection OnClick(const engine::Ref<engine::ui::Button>& button, UpdateRequiredPopup* popup,
                                 void (UpdateRequiredPopup::*action)()) {
  engine::ui::Button* widget = button.get();
  if (!widget) return {};
  return widget->onClick.AddListener([popup, action] { (popup->*action)(); });
}

}  // namespace

const int UpdateRequiredPopup::close = engine::anim::Animator::StringToHash("close");

engine::Sink<void()> UpdateRequiredPopup::Closed() { return Toskel::ClassState<PopupEvents>::Get().closed; }

// Only reports: a missing part is logged and the popup still runs, since the helpers above skip
// unset buttons.
void UpdateRequiredPopup::OnValidate() const {
  auto error = [this](std::string_view message) {
    engine::Log::Write(engine::LogType::Error, ActiveUIName, message, name());
  };
  if (!animator) error("Animator component is missing.");
  if (!updateButton) error("updateButton is null.");
  if (!skipVersionButton) error("skipVersionButton is null.");
  if (!updateSoftButton) error("updateSoftButton is null.");
  std::shared_ptr<GravishConfig> config = Gravish::Config();
  if (config && config->playStoreLink.empty()) error("playStoreLink is empty.");
}

void UpdateRequiredPopup::OnCreate() { OnValidate(); }

void UpdateRequiredPopup::OnEnabled() {
  std::shared_ptr<GravishConfig> config = Gravish::Config();
  // Read once per enabling and kept, so that OnDisabled and the back key act on the mode the
  // buttons were set up for, even if the setting changes meanwhile. Without settings the popup is
  // soft.
  _forceUpdate = config && config->forceUpdate;
  ShowOnly(updateButton, _forceUpdate);
  ShowOnly(updateSoftButton, !_forceUpdate);
  ShowOnly(skipVersionButton, !_forceUpdate);
  updateClick_ = OnClick(updateButton, this, &UpdateRequiredPopup::OnUpdateClick);
  updateSoftClick_ = OnClick(updateSoftButton, this, &UpdateRequiredPopup::OnUpdateClick);
  skipClick_ = OnClick(skipVersionButton, this, &UpdateRequiredPopup::OnSkipVersionButton);
  // A forced popup can't be skipped, so it neither listens to the back key nor claims the
  // active-UI name.
  if (_forceUpdate) return;
  backButton_ = GlobalEventsManager::OnSystemBackButtonClickedOnAndroid().Connect(
      [this](const std::optional<std::string>& activeUi) { OnSystemBackButton(activeUi); });
  GlobalEventsManager::SetActiveUI(std::string(ActiveUIName));
}

void UpdateRequiredPopup::OnDisabled() {
  updateClick_ = {};
  updateSoftClick_ = {};
  skipClick_ = {};
  // Mirrors the early return in OnEnabled: a forced popup has no back-key connection to drop.
  if (_forceUpdate) return;
  // The active-UI name stays as it is: the back-key owner that comes next sets its own, and others
  // read the name the popup left.
  backButton_ = {};
}

void UpdateRequiredPopup::OnUpdateClick() {
  // The link is looked up on each click, so the value in force at that moment is opened.
  std::shared_ptr<GravishConfig> config = Gravish::Config();
  if (!config || config->playStoreLink.empty()) {
    engine::Log::Write(engine::LogType::Error, ActiveUIName, "playStoreLink is empty.", name());
    return;
  }
  engine::Application::OpenURL(config->playStoreLink);
}

void UpdateRequiredPopup::OnSkipVersionButton() {
  // The button and the back key in one frame would close it twice.
  if (closing_) return;
  // Never cleared again, because the popup's object is destroyed at the end of the routine started
  // below.
  closing_ = true;
  if (engine::anim::Animator* controller = animator.get()) controller->SetTrigger(close);
  StartRoutine(CloseRoutine());
}

engine::Routine UpdateRequiredPopup::CloseRoutine() {
  // Raised before the wait, so listeners such as Gravish go on while the animation still plays;
  // the object itself goes 0.15 seconds later.
  RaiseCloseEvent();
  // Real time rather than game time, on purpose: the popup may appear mid-game while the game is
  // paused (time scale 0), and it must still go.
  co_await engine::WaitRealSeconds(CloseSeconds);
  engine::SceneObject::Destroy(sceneObject());
}

void UpdateRequiredPopup::RaiseCloseEvent() { Toskel::ClassState<PopupEvents>::Get().closed.Emit(); }

void UpdateRequiredPopup::OnSystemBackButton(const std::optional<std::string>& activeUi) {
  // An empty optional never equals the name, so a back key press with no active UI is ignored, as
  // is one that belongs to another screen.
  if (activeUi != ActiveUIName || _forceUpdate) return;
  std::shared_ptr<GravishConfig> config = Gravish::Config();
  // The back key needs settings that allow it; without a settings asset it does nothing, though
  // the skip button still works.
  if (config && config->_androidSystemBackButtonEnabled) OnSkipVersionButton();
}

// These strings are the names under which a layout supplies its parts, so renaming one here means
// changing the layouts too.
void UpdateRequiredPopup::DeclareFields(engine::FieldList<UpdateRequiredPopup>& fields) {
  fields.Add("animator", &UpdateRequiredPopup::animator)
      .Add("updateButton", &UpdateRequiredPopup::updateButton)
      .Add("updateSoftButton", &UpdateRequiredPopup::updateSoftButton)
      .Add("skipVersionButton", &UpdateRequiredPopup::skipVersionButton);
}

}  // namespace QuillmoorGames::GravishModule
