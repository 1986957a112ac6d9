#pragma once
// The remote-settings tests' fixture: settings assets with remote fields of every form, providers
// whose values and start the test scripts, and runs of the application one after another over one
// persistent-data folder (each run: fresh singletons, a new engine, the same stored preferences).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/os/Phone.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/tests/ProbeModules.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/remoteconfig/RemoteSettingsService.h"

namespace QuillmoorGames::CavishModule::testing {

using Attributes::RemoteSettingAttribute;
using KordinModule::StoredValue;
using Toskel::testing::Error;
using Toskel::testing::Info;
using Toskel::testing::Line;
using Toskel::testing::LinesOf;
using Toskel::testing::Warn;

enum class Side : std::int32_t { Left = 0, Right = 1, Top = 2 };

}  // namespace QuillmoorGames::CavishModule::testing

template <>
struct engine::EnumNames<QuillmoorGames::CavishModule::testing::Side> {
  using Side = QuillmoorGames::CavishModule::testing::Side;
  static constexpr std::pair<Side, std::string_view> values[] = {
      {Side::Left, "Left"}, {Side::Right, "Right"}, {Side::Top, "Top"}};
};

namespace QuillmoorGames::CavishModule::testing {

// "Config/RemoteProbeSettings": a remote field of every form the cache keeps, a key without a
// provider, a key with an unknown provider, and a field that is not remote.
class RemoteProbeSettings : public engine::SettingsAsset {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string label;
  std::vector<std::string> devices;
  Side side = Side::Left;
  bool orphan = false;
  int lost = 0;
  int local = 0;

  static void DeclareFields(engine::FieldList<RemoteProbeSettings>& fields) {
    fields.Add("flag", &RemoteProbeSettings::flag, RemoteSettingAttribute("probeFlag"))
        .Add("count", &RemoteProbeSettings::count, RemoteSettingAttribute("probeCount"), engine::Range{0, 100})
        .Add("ratio", &RemoteProbeSettings::ratio, RemoteSettingAttribute("probeRatio"))
        .Add("label", &RemoteProbeSettings::label, RemoteSettingAttribute("probeLabel"))
        .Add("devices", &RemoteProbeSettings::devices,
             RemoteSettingAttribute("probeDevices", false, RemoteSettingAttribute::Parser::JSON))
        .Add("side", &RemoteProbeSettings::side, RemoteSettingAttribute("probeSide"))
        .Add("orphan", &RemoteProbeSettings::orphan, RemoteSettingAttribute("probeOrphan"))
        .Add("lost", &RemoteProbeSettings::lost, RemoteSettingAttribute("probeLost"))
        .Add("local", &RemoteProbeSettings::local);
  }
};

// "Config/ConversionProbeSettings": one remote field of every form the cache keeps, and two the
// providers can't read (a number beyond 32 bits for an int, a word for a flag).
class ConversionProbeSettings : public engine::SettingsAsset {
 public:
  bool flag = false;
  int count = 0;
  std::int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Side side = Side::Left;
  std::vector<std::string> devices;
  int huge = 0;
  bool word = false;

  static void DeclareFields(engine::FieldList<ConversionProbeSettings>& fields) {
    fields.Add("flag", &ConversionProbeSettings::flag, RemoteSettingAttribute("convFlag"))
        .Add("count", &ConversionProbeSettings::count, RemoteSettingAttribute("convCount"), engine::Range{0, 100})
        .Add("big", &ConversionProbeSettings::big, RemoteSettingAttribute("convBig"))
        .Add("ratio", &ConversionProbeSettings::ratio, RemoteSettingAttribute("convRatio"))
        .Add("precise", &ConversionProbeSettings::precise, RemoteSettingAttribute("convPrecise"))
        .Add("label", &ConversionProbeSettings::label, RemoteSettingAttribute("convLabel"))
        .Add("side", &ConversionProbeSettings::side, RemoteSettingAttribute("convSide"))
        .Add("devices", &ConversionProbeSettings::devices,
             RemoteSettingAttribute("convDevices", false, RemoteSettingAttribute::Parser::JSON))
        .Add("huge", &ConversionProbeSettings::huge, RemoteSettingAttribute("convHuge"))
        .Add("word", &ConversionProbeSettings::word, RemoteSettingAttribute("convWord"));
  }
};

// "Config/ListedSettings", named in the module's configList.
class ListedSettings : public engine::SettingsAsset {
 public:
  bool listedFlag = true;
  static void DeclareFields(engine::FieldList<ListedSettings>& fields) {
    fields.Add("listedFlag", &ListedSettings::listedFlag, RemoteSettingAttribute("listedFlag"));
  }
};

// "Config/SharedKeySettings": three fields of one key, of two types; the third says UseAsDefault.
class SharedKeySettings : public engine::SettingsAsset {
 public:
  int first = 0;
  float second = 0;
  float third = 0;
  static void DeclareFields(engine::FieldList<SharedKeySettings>& fields) {
    fields.Add("first", &SharedKeySettings::first, RemoteSettingAttribute("probeCount"))
        .Add("second", &SharedKeySettings::second, RemoteSettingAttribute("probeCount"))
        .Add("third", &SharedKeySettings::third, RemoteSettingAttribute("probeCount", true));
  }
};

// A provider that serves the values the test gives it and reports its start when the test says.
// Each N is a class (and a provider name, "ScriptedProvider<N>") of its own.
template <int N>
class ScriptedProvider final : public RemoteSettingsService<ScriptedProvider<N>> {
 public:
  using RemoteSettingsService<ScriptedProvider<N>>::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

  StoredValue GetValue(const RemoteValueType& type, std::string_view key) override {
    asked.push_back({type.kind, std::string(key)});
    if (failingKey == key) throw std::runtime_error("the vendor can't read " + std::string(key));
    auto value = values.find(std::string(key));
    return value == values.end() ? StoredValue() : value->second;
  }

  // Register with Cavish as the provider's load-time hook does.
  static void Register() { RemoteSettingsService<ScriptedProvider<N>>::Inject(); }

  std::map<std::string, StoredValue> values;
  std::string failingKey;
  // Reported inside Initialize when set, else only by Report.
  std::optional<Toskel::InitializationResult> reportAtOnce = Toskel::InitializationResult::Initialized;
  void Report(Toskel::InitializationResult result) { report(result); }
  struct Asked {
    engine::FieldKind kind;
    std::string key;
    friend bool operator==(const Asked&, const Asked&) = default;
  };
  std::vector<Asked> asked;
  int starts = 0;
  // When set, the start throws this.
  std::string throwOnStart;

 protected:
  void Initialize(Toskel::StartupStateMachine::SetResult setResult) override {
    ++starts;
    if (!throwOnStart.empty()) throw std::runtime_error(throwOnStart);
    report = std::move(setResult);
    if (reportAtOnce) report(*reportAtOnce);
  }

 private:
  Toskel::StartupStateMachine::SetResult report;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("ScriptedProvider" + std::to_string(N));
};

class RemoteConfigFixture : public ::testing::Test {
 protected:
  RemoteConfigFixture() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    StartRun("1.0.0");
  }
  ~RemoteConfigFixture() override {
    EndRun();
    std::filesystem::remove_all(folder_);
  }

  // Ends this run (the stored preferences are written as the app quits) and starts the next one
  // of application version `version` over the same folder.
  void NextRun(const std::string& version = "1.0.0") {
    EndRun();
    StartRun(version);
  }

  // The phone's network, as the reachability manager and its poll see it.
  static void SetOnline(bool online) { Toskel::testing::SdkRun::SetOnline(online); }

  // The run's load-time hook before the first scene, then the probe asset registered as a
  // module's hook would.
  std::shared_ptr<RemoteProbeSettings> RegisterProbe() {
    Cavish::PreInitialize();
    std::shared_ptr<RemoteProbeSettings> probe = engine::BuiltinResources::Load<RemoteProbeSettings>("Config/RemoteProbeSettings");
    Cavish::RegisterConfig(probe);
    return probe;
  }

  // Gives the consent module a final state: with no settings asset in the tests' content it fails
  // at once, which lets the modules that wait for it go on as any final state does.
  static void FinishConsent() { DataUsageConsent::DataUsageConsentManager::Instance().Initialize(); }

  // Starts the module once consent is final, and answers what its WhenReady reported first (none
  // while it has not).
  std::optional<Toskel::InitializationResult> Start() {
    FinishConsent();
    auto first = std::make_shared<std::optional<Toskel::InitializationResult>>();
    Cavish::Instance().WhenReady([first](Toskel::InitializationResult result) { *first = result; });
    Cavish::Instance().Initialize();
    return *first;
  }

  std::vector<Line> CavishLines() const { return LinesOf(capture, "Cavish"); }
  bool Logged(const Line& line) const {
    const std::vector<Line> lines = CavishLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool CacheWritten() const { return engine::StoredPreferences::Current().HasKey(Cavish::kCacheId); }
  const StoredValue* CacheEntry(std::string_view key) const { return Cavish::CachedValues().Find(key); }

  engine::Engine& engine() { return *engine_; }

  engine::LogCapture capture;

 private:
  void StartRun(const std::string& version) {
    Toskel::testing::FreshState::Reset();
    engine_ = std::make_unique<engine::Engine>(
        Toskel::testing::TestApplication("sdk/remoteconfig/tests/data", version, folder_.string()));
    engine_->SetClock(&clock_);
    SetOnline(true);
  }
  void EndRun() {
    if (!engine_) return;
    engine::StoredPreferences::Current().Save();
    engine_->SetClock(nullptr);
    engine_.reset();
    Toskel::testing::FreshState::Reset();
  }

  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("remoteconfig-tests-" + std::to_string(::getpid()));
  engine::ManualDeviceClock clock_{Toskel::testing::kTestClockStart};
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace QuillmoorGames::CavishModule::testing
