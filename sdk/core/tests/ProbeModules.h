#pragma once
// Small modules, a service and a bridge on the start-up bases, as the SDK's modules derive from
// them, plus the fixture of the core's module tests (SdkFixture over tests/data).
//
// ProbeModule's settings are tests/data/Resources/Config/ProbeConfig.json; BareModule has no
// settings asset. Each probe keeps the result callback of its last start, so a test reports when
// it likes.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/os/Phone.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/core/module/ModuleConfig.h"
#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/core/module/SDKBridge.h"
#include "sdk/core/module/Service.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/testing/LogLines.h"
#include "sdk/core/testing/SdkRun.h"

namespace QuillmoorGames::Toskel::testing {

using CavishModule::Attributes::RemoteSettingAttribute;

// ---- a module with settings ----

class ProbeConfig : public ModuleConfig {
 public:
  static void DeclareFields(engine::FieldList<ProbeConfig>& fields) {
    fields.Base<ModuleConfig>()
        .Add("Enabled", &ModuleConfig::Enabled, RemoteSettingAttribute("probeEnabled"))
        .Add("InternetRequired", &ModuleConfig::InternetRequired);
  }
};

class ProbeModule;
class ProbeDebugger;

class ProbeModule : public Module<ProbeModule, ProbeConfig, ProbeDebugger> {
 public:
  using Module::Initialize;
  using Module::SetFailureReason;

  QuillmoorGames::Utilities::ILog& Logger() override { return *logger_; }

  int starts = 0;
  SetResult report;

 protected:
  void Initialize(SetResult setResult) override {
    ++starts;
    report = std::move(setResult);
  }

 private:
  std::shared_ptr<QuillmoorGames::Utilities::Logger> logger_ = QuillmoorGames::Utilities::LogManager::GetLogger("ProbeModule");
};

// The page adds one optional option of its own.
class ProbeDebugger : public ModuleDebugger<ProbeDebugger, ProbeModule, ProbeConfig> {
 public:
  using ModuleDebugger::RefreshOptionalContainer;
  int optionalFills = 0;

 protected:
  void InitializeOptionalParameters() override {
    ++optionalFills;
    AddOptionalView("Starts", [] { return Module().starts; });
  }
};

// ---- a module without a settings asset ----

class BareConfig : public ModuleConfig {
 public:
  static void DeclareFields(engine::FieldList<BareConfig>& fields) {
    fields.Base<ModuleConfig>().Add("Enabled", &ModuleConfig::Enabled, RemoteSettingAttribute("bareEnabled"));
  }
};

class BareModule;
class BareDebugger : public ModuleDebugger<BareDebugger, BareModule, BareConfig> {
 protected:
  void InitializeOptionalParameters() override {}
};

class BareModule : public Module<BareModule, BareConfig, BareDebugger> {
 public:
  using Module::Initialize;
  QuillmoorGames::Utilities::ILog& Logger() override { return *logger_; }
  int starts = 0;

 protected:
  void Initialize(SetResult) override { ++starts; }

 private:
  std::shared_ptr<QuillmoorGames::Utilities::Logger> logger_ = QuillmoorGames::Utilities::LogManager::GetLogger("BareModule");
};

// ---- a service of ProbeModule ----

class ProbeService : public Service<ProbeService, ProbeModule, ProbeConfig, ProbeDebugger> {
 public:
  using Service::Initialize;
  using Service::SetFailureReason;
  using Service::StartTimeout;
  using Service::StopTimeout;

  QuillmoorGames::Utilities::ILog& Logger() override { return *logger_; }
  bool abortOnTimeout() const { return AbortInitializationOnTimeout(); }

  int registrations = 0;
  SetResult report;

 protected:
  void RegisterToModule() override { ++registrations; }
  void Initialize(SetResult setResult) override { report = std::move(setResult); }

 private:
  std::shared_ptr<QuillmoorGames::Utilities::Logger> logger_ = QuillmoorGames::Utilities::LogManager::GetLogger("ProbeService");
};

// ---- a vendor-SDK bridge ----

class ProbeBridge : public SDKBridge<ProbeBridge> {
 public:
  using SDKBridge::Initialize;
  QuillmoorGames::Utilities::ILog& Logger() override { return *logger_; }
  int starts = 0;
  SetResult report;

 protected:
  void Initialize(SetResult setResult) override {
    ++starts;
    report = std::move(setResult);
  }

 private:
  std::shared_ptr<QuillmoorGames::Utilities::Logger> logger_ = QuillmoorGames::Utilities::LogManager::GetLogger("ProbeBridge");
};

// ---- the fixture's parts ----

// Fresh singletons, a device clock the test moves by hand, an engine reading tests/data.
class ProbeFixture : public SdkFixture {
 protected:
  ProbeFixture() : SdkFixture(TestApplication("sdk/core/tests/data")) {}
  void RunSeconds(double seconds, double step = 0.5) { SdkRun::RunSeconds(seconds, step); }
};

}  // namespace QuillmoorGames::Toskel::testing
