#pragma once
// Small modules, a service and a bridge on the start-up bases, as the SDK's modules derive from
// them, plus a fixture with fresh singletons, a hand-set device clock and the engine log captured.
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
#include "platform/engine/Log.h"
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
#include "sdk/core/tests/FreshState.h"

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

  Utilities::ILog& Logger() override { return *logger_; }

  int starts = 0;
  SetResult report;

 protected:
  void Initialize(SetResult setResult) override {
    ++starts;
    report = std::move(setResult);
  }

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("ProbeModule");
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
  Utilities::ILog& Logger() override { return *logger_; }
  int starts = 0;

 protected:
  void Initialize(SetResult) override { ++starts; }

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("BareModule");
};

// ---- a service of ProbeModule ----

class ProbeService : public Service<ProbeService, ProbeModule, ProbeConfig, ProbeDebugger> {
 public:
  using Service::Initialize;
  using Service::SetFailureReason;
  using Service::StartTimeout;
  using Service::StopTimeout;

  Utilities::ILog& Logger() override { return *logger_; }
  bool abortOnTimeout() const { return AbortInitializationOnTimeout(); }

  int registrations = 0;
  SetResult report;

 protected:
  void RegisterToModule() override { ++registrations; }
  void Initialize(SetResult setResult) override { report = std::move(setResult); }

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("ProbeService");
};

// ---- a vendor-SDK bridge ----

class ProbeBridge : public SDKBridge<ProbeBridge> {
 public:
  using SDKBridge::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  int starts = 0;
  SetResult report;

 protected:
  void Initialize(SetResult setResult) override {
    ++starts;
    report = std::move(setResult);
  }

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("ProbeBridge");
};

// ---- the fixture's parts ----

inline engine::ApplicationSettings ProbeApplication() {
  engine::ApplicationSettings settings;
  settings.identifier = "com.test.app";
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/core/tests/data";
  return settings;
}

// One captured line of a logger: its engine entry type and its text without the application
// identifier the logger puts after it.
struct Line {
  engine::LogType type;
  std::string text;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << engine::ToString(line.type) << " \"" << line.text << "\"";
  }
};

inline std::vector<Line> LinesOf(const engine::LogCapture& capture, std::string_view logger) {
  std::vector<Line> lines;
  for (const engine::LogEntry& entry : capture.entries()) {
    if (entry.tag != logger) continue;
    std::string text = entry.message;
    if (std::size_t end = text.rfind("\n["); end != std::string::npos) text.resize(end);
    lines.push_back({entry.type, std::move(text)});
  }
  return lines;
}

inline Line Info(std::string text) { return {engine::LogType::Info, std::move(text)}; }
inline Line Warn(std::string text) { return {engine::LogType::Warning, std::move(text)}; }
inline Line Error(std::string text) { return {engine::LogType::Error, std::move(text)}; }

// Fresh singletons, a device clock the test moves by hand, an engine reading tests/data.
class ProbeFixture : public ::testing::Test {
 protected:
  ProbeFixture() { engine.SetClock(&clock); }
  ~ProbeFixture() override { engine.SetClock(nullptr); }

  void Advance(double seconds) {
    clock.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
  }

  // The phone's network, as the reachability manager and its poll see it.
  static void SetOnline(bool online) {
    const auto reachability =
        online ? os::NetworkReachability::ReachableViaLocalAreaNetwork : os::NetworkReachability::NotReachable;
    os::Phone::Current().OverrideReachability(reachability);
    Managers::InternetConnectionManager::SetNetworkReachability(reachability);
  }

  // Frames of `step` seconds of real time, with the device clock moving alike.
  void RunSeconds(double seconds, double step = 0.5) {
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      Advance(step);
      engine.RunFrame(step);
    }
  }

  FreshState fresh;
  engine::ManualDeviceClock clock{engine::ManualDeviceClock::TimePoint{std::chrono::hours(24 * 365 * 50)}};
  engine::Engine engine{ProbeApplication()};
  engine::LogCapture capture;
};

}  // namespace QuillmoorGames::Toskel::testing
