#pragma once
// Ashveld: the SDK module that advertises the publisher's other games inside this one. The
// promotions come as one remote value (AshveldConfig::CrossPromoData); at its start the module
// caches every promotion image, and cards on screen ask it for a promotion and its media.
//
//   Ashveld::Instance().Initialize();              // the start-up chain, after remote settings
//   if (Ashveld::CanShowCrossPromo()) ...;
//
// Start (after the module base's gates: settings, Enabled, online):
//   - Warn "Cavish is required for Ashveld. Will continue after Cavish initialization" while the
//     remote-settings module is not ready; the start goes on at its final state, whichever it is.
//   - it then listens on the shared timeout context "InitializationContext" (its 10 s run from the
//     first listener of the start-up; one that ran out already calls back at once) and starts: the
//     promotion images of every promotion, in map order and hr, mr, lr within one, make the list
//     the start caches; when the pass ends the module stops listening and reports Initialized.
//   - the timeout reports FailedToInitialize with Timeout and lets the pass go on: Initialized
//     follows when it ends.
// Main thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/crosspromo/AshveldConfig.h"

namespace QuillmoorGames::AshveldModule {

struct Package {
  static constexpr std::string_view Id = "com.quillmoorgames.ashveld";
};

class AshveldDebugger;

class Ashveld : public Toskel::Module<Ashveld, AshveldConfig, AshveldDebugger> {
 public:
  // The stored preference that maps downloaded addresses to files.
  static constexpr std::string_view PersistentDataKey = "persistentData";

  Ashveld() = default;

  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

  // The promotion data of the settings; empty without settings.
  static Models::CrossPromoData CrossPromoData();
  // Ready, and at least one promotion to show.
  static bool CanShowCrossPromo();
  // The image addresses of every promotion: map order, and hr, mr, then lr images within one.
  static std::vector<std::string> ImageUrls(const Models::CrossPromoData& data);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void StartAfterRemoteSettings();
  void StartModule();
  void CompleteStart();
  void OnTimeout();

  SetResult _resultCallback;
  // The start's timeout listener; stops listening when the module goes.
  engine::ScopedConnection timeout_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Ashveld");
};

// The module's page on the debug options panel: the base's options.
class AshveldDebugger : public Toskel::ModuleDebugger<AshveldDebugger, Ashveld, AshveldConfig> {
 protected:
  void InitializeOptionalParameters() override {}
};

}  // namespace QuillmoorGames::AshveldModule
