/*
 * Decides whether the running application version may go on, and reports through the callback that
 * Initialize stores. CheckVersion runs once Cavish has reported and either answers at once or
 * shows the popup. In soft mode the answer then comes from OnPopupClosed, by way of the popup's
 * Closed signal; in forced mode no answer follows.
 */
#include "sdk/startup/gravish/Gravish.h"

#include <optional>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/startup/gravish/GravishDebugger.h"
#include "sdk/startup/gravish/UpdateRequiredPopup.h"
#include "sdk/startup/gravish/VersionNumber.h"
#include "sdk/core/module/WaitForModule.h"

namespace QuillmoorGames::GravishModule {

using CavishModule::Cavish;
using Toskel::InitializationResult;

// Constructor and destructor are defined here, where GravishDebugger is a complete type; the
// header only forward-declares it.
Gravish::Gravish() = default;

Gravish::~Gravish() = default;

void Gravish::Initialize(SetResult setResult) {
  _setResult = std::move(setResult);
  // Whatever Cavish's result: the values in force then (synced, cached or the asset's) are used.
  Toskel::WaitForModule(Cavish::Instance(), "Gravish", *logger_,
                        lifetime().Guard([this](InitializationResult) { CheckVersion(); }));
}

void Gravish::CheckVersion() {
  std::shared_ptr<GravishConfig> config = Config();
  // An empty minimum means no check is wanted, so it is sorted out before parsing and logs no
  // error.
  if (!config || config->minimumVersion.empty()) return _setResult(InitializationResult::Initialized);
  const std::optional<VersionNumber> minimum = VersionNumber::Parse(config->minimumVersion);
  const std::optional<VersionNumber> running = VersionNumber::Parse(engine::Application::version());
  // Bad version data never keeps a player out; it only says so.
  if (!minimum) {
    logger_->ErrorFormat("The minimum version \"{0}\" is not a version number; no update is asked for",
                         config->minimumVersion);
    return _setResult(InitializationResult::Initialized);
  }
  if (!running) {
    logger_->ErrorFormat("The application version \"{0}\" is not a version number; no update is asked for",
                         engine::Application::version());
    return _setResult(InitializationResult::Initialized);
  }
  // An equal version passes: with a minimum of 2.1.0, a running 2.1.0 goes on and 2.0.9 gets the
  // popup.
  if (*minimum <= *running) return _setResult(InitializationResult::Initialized);

  logger_->InfoFormat("Version {0} is older than the minimum version {1}: {2} update", engine::Application::version(),
                      config->minimumVersion, config->forceUpdate ? "forced" : "soft");
  // On false, ShowPopup has already reported the failure, so the result must not be set again
  // here.
  if (!ShowPopup(*config)) return;
  if (config->forceUpdate) return;
  _userResponseStart = engine::DeviceTime::UtcNow();
  popupClosed_ = UpdateRequiredPopup::Closed().Connect([this] { OnPopupClosed(); });
}

bool Gravish::ShowPopup(const GravishConfig& config) {
  std::shared_ptr<engine::ObjectFile> layout = config.popupTemplate.get();
  // A missing layout gives an empty object, so it takes the same failure branch as a layout
  // without the component.
  engine::SceneObject popup = layout ? engine::Instantiate(*layout) : engine::SceneObject();
  if (!popup || !popup.FindComponentInChildren<UpdateRequiredPopup>(true)) {
    if (popup) engine::SceneObject::Destroy(popup);
    logger_->ErrorFormat("The popup template \"{0}\" gives no UpdateRequiredPopup", config.popupTemplate.path());
    // Set before the result, so that whoever the result notifies can already read the reason.
    SetFailureReason(Toskel::FailureReason::InvalidConfig);
    _setResult(InitializationResult::FailedToInitialize);
    return false;
  }
  popup_ = popup;
  return true;
}

void Gravish::OnPopupClosed() {
  // Closed is shared by all popups, so the connection is dropped first and a later close can't
  // report a second result. The duration is also stored before the result, ready for its
  // listeners.
  popupClosed_ = {};
  userResponseDuration_ = std::chrono::duration<double>(engine::DeviceTime::UtcNow() - _userResponseStart).count();
  _setResult(InitializationResult::Initialized);
}

}  // namespace QuillmoorGames::GravishModule
