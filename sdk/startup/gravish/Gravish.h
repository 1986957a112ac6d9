#pragma once
// Gravish: the forced-update module. It keeps players on a supported application version: once
// the remote settings have reported, it compares the running version (Application::version) with
// GravishConfig::minimumVersion and, when the application is older, shows UpdateRequiredPopup.
//
//   Gravish::Instance().Initialize();                                    // the start-up chain
//   Gravish::Instance().WhenReady([](InitializationResult) { /* go on */ });
//
// The start (after the module base's gates; the module needs the network):
//   - Cavish not ready: Warn "Cavish is required for Gravish. Will continue after Cavish
//     initialization"; the check waits for Cavish's final state, whichever it is, so the remote
//     (or cached) values of forceUpdate and minimumVersion are in force.
//   - either version is no version number (an empty minimum included; VersionNumber.h), or the
//     minimum is not above the running version: Initialized at once. A minimum or running version
//     that is set but unreadable says so with an Error line; it never blocks the player.
//   - the minimum is above it: the popup is made from GravishConfig::popupTemplate, then
//       forced mode (forceUpdate): the module stays Initializing for good, so the start-up chain
//       waits on the popup, which only opens the store page;
//       soft mode: Initialized when the popup starts closing (skip button or back key), with
//       UserResponseDuration the seconds the player took.
//   - a template that is missing, or whose root holds no UpdateRequiredPopup: Error line and
//     FailedToInitialize with InvalidConfig, rather than a start-up waiting on a popup nobody sees.
//
// The module's page on the debug panel is GravishDebugger. Main thread.

#include <chrono>
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/base/Signal.h"
#include "sdk/core/contracts/IUserResponseHandler.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/core/module/Module.h"
#include "sdk/startup/gravish/GravishConfig.h"

namespace QuillmoorGames::GravishModule {

class GravishDebugger;

class Gravish : public Toskel::Module<Gravish, GravishConfig, GravishDebugger>, public Toskel::IUserResponseHandler {
 public:
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      "Gravish", Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};

  Gravish();
  ~Gravish() override;

  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

  // Seconds from showing the soft-mode popup to its closing; 0 until one closed.
  double UserResponseDuration() const override { return userResponseDuration_; }

  // The popup shown by the last check, empty when none is (or it has gone).
  engine::SceneObject popup() const { return popup_; }

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void CheckVersion();
  // Makes the popup; false, with the module failed, when the template can't give one.
  bool ShowPopup(const GravishConfig& config);
  void OnPopupClosed();

  SetResult _setResult;
  std::chrono::system_clock::time_point _userResponseStart{};
  double userResponseDuration_ = 0;
  engine::SceneObject popup_;
  engine::ScopedConnection popupClosed_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Gravish");
};

}  // namespace QuillmoorGames::GravishModule
