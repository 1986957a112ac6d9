#pragma once
// UpdateRequiredPopup: the popup the forced-update module shows over the game when the application
// is older than the lowest version allowed. Its layout is an object file (GravishConfig's
// popupTemplate, shipped as "Gravish/UpdateRequiredPopup"); this component sits on its root and
// names the animator and the three buttons.
//
//   forced mode: only updateButton shows; it opens the store page and the popup stays.
//   soft mode:   updateSoftButton opens the store page; skipVersionButton, or the system back key
//                while the popup owns it (GlobalEventsManager::ActiveUI "UpdateRequiredPopup") and
//                the settings allow it, closes the popup.
//
// Closing sets the animator's "close" trigger, raises Closed, and destroys the popup's object once
// the close animation (CloseSeconds of real time) has played. The mode is read from
// GravishConfig::forceUpdate when the popup is enabled. Main thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace QuillmoorGames::GravishModule {

class UpdateRequiredPopup : public engine::Component {
 public:
  // The popup's name as the owner of the back key.
  static constexpr std::string_view ActiveUIName = "UpdateRequiredPopup";
  // How long the close animation plays before the popup's object goes, in real seconds.
  static constexpr double CloseSeconds = 0.15;
  // The animation trigger id of "close".
  static const int close;

  // Raised when a popup starts closing. Forgotten by SingletonRegistry::Reset.
  static engine::Sink<void()> Closed();

  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ui::Button> updateButton;
  engine::Ref<engine::ui::Button> updateSoftButton;
  engine::Ref<engine::ui::Button> skipVersionButton;

  // The mode read when the popup was enabled.
  bool forceUpdate() const { return _forceUpdate; }
  // Closing has begun; further skips do nothing.
  bool closing() const { return closing_; }

  // Logs an Error for each part the layout lacks: "Animator component is missing.", "updateButton
  // is null.", "skipVersionButton is null.", "updateSoftButton is null.", and, when the settings
  // asset exists, "playStoreLink is empty.". Runs when the popup wakes; content checks call it too.
  void OnValidate() const;

  // Opens the store page (GravishConfig::playStoreLink); the popup stays. An empty link opens
  // nothing.
  void OnUpdateClick();
  // Plays the close animation, raises Closed and destroys the popup; once only.
  void OnSkipVersionButton();

  static void DeclareFields(engine::FieldList<UpdateRequiredPopup>& fields);

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine CloseRoutine();
  void RaiseCloseEvent();
  void OnSystemBackButton(const std::optional<std::string>& activeUi);

  bool _forceUpdate = false;
  bool closing_ = false;
  engine::ScopedConnection updateClick_;
  engine::ScopedConnection updateSoftClick_;
  engine::ScopedConnection skipClick_;
  engine::ScopedConnection backButton_;
};

}  // namespace QuillmoorGames::GravishModule
