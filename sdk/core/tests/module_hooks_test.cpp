/*
 * Checks what a module's load-time hook does with its settings, and how those settings are found.
 * Inject starts the module if its settings ask for it, and passes settings with remote fields to
 * RemoteConfigRegistration, which keeps them until a registrar is installed. The tests call the
 * hooks directly and look at the module's state, its log lines and the names that reached the
 * registrar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LibraryTypes.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/module/RemoteConfigRegistration.h"
#include "sdk/core/tests/ProbeModules.h"

namespace QuillmoorGames::Toskel::testing {

namespace {

// A module whose settings have no remote fields (and no asset).
class PlainConfig : public ModuleConfig {
 public:
  // Adds nothing to the base's fields, which makes this the case with no remote field to register.
  static void DeclareFields(engine::FieldList<PlainConfig>& fields) { fields.Base<ModuleConfig>(); }
};
// Declared ahead because the debugger names the module as a template argument and the module names
// the debugger.
class PlainModule;
class PlainDebugger : public ModuleDebugger<PlainDebugger, PlainModule, PlainConfig> {
 protected:
  // Left empty: this module has no options of its own to show.
  void InitializeOptionalParameters() override {}
};
class PlainModule : public Module<PlainModule, PlainConfig, PlainDebugger> {
 public:
  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

 protected:
  // Declaring this overload hides the base's others of the same name, so the using-declaration
  // above brings them back. It does not report a result, so a start would stay open.
  void Initialize(SetResult) override {}

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("PlainModule");
};

class ModuleHooks : public ProbeFixture {
 protected:
  // Online, so that a module that needs the network is not held back when its hook starts it.
  ModuleHooks() { SetOnline(true); }

  // What reached the remote-settings registration, by asset name ("none" for a missing asset).
  void InstallRegistrar() {
    // The callback keeps a pointer to the fixture and is valid only as long as the test runs.
    RemoteConfigRegistration::Install([this](std::shared_ptr<engine::SettingsAsset> config) {
      registered.push_back(config ? config->name() : "none");
    });
  }
  std::vector<std::string> registered;
};

TEST_F(ModuleHooks, AutoInitializeStartsTheModuleFromItsHookAndOnlyThen) {
  ProbeModule::Inject();
  // With automatic start off, the hook leaves the module untouched.
  EXPECT_EQ(ProbeModule::Instance().State().Value(), InitializationResult::NotInitialized);

  // Brings in a module that has not been started, so the counts and lines below belong to the
  // second hook call alone.
  FreshState::Reset();
  capture.Clear();
  ProbeModule::Config()->AutoInitialize = true;
  ProbeModule::Inject();
  EXPECT_EQ(ProbeModule::Instance().starts, 1);
  EXPECT_EQ(LinesOf(capture, "ProbeModule"), (std::vector<Line>{Info("Auto Initializing"), Info("Initializing...")}));

  // Without settings the hook starts nothing, and says nothing.
  BareModule::Inject();
  EXPECT_EQ(BareModule::Instance().State().Value(), InitializationResult::NotInitialized);
  EXPECT_TRUE(LinesOf(capture, "BareModule").empty());

  // As a module's library registers its hook.
  engine::RegisterLibrary("module_hooks_test", [](engine::LibraryTypes& types) {
    // The name given here is what the lookup below compares.
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "ProbeModule::Inject", &ProbeModule::Inject);
  });
  auto hooks = engine::LoadHooks::InPhase(engine::LoadPhase::AfterSceneLoad);
  EXPECT_TRUE(std::any_of(hooks.begin(), hooks.end(),
                          [](const engine::LoadHook& hook) { return hook.name == "ProbeModule::Inject"; }));
}

TEST_F(ModuleHooks, SettingsWithRemoteFieldsReachTheRemoteSettingsModuleWhenEverItIsInstalled) {
  ProbeModule::Inject();
  BareModule::Inject();   // remote fields, but no asset: handed on for the registrar to report
  PlainModule::Inject();  // no remote fields: not handed on
  // Two of three: the probe's settings and the bare module's missing ones wait, the plain module's
  // do not.
  EXPECT_EQ(RemoteConfigRegistration::PendingCount(), 2u);

  InstallRegistrar();
  // Installing hands over the waiting entries in the order they arrived and leaves the queue
  // empty.
  EXPECT_EQ(registered, (std::vector<std::string>{"ProbeConfig", "none"}));
  EXPECT_EQ(RemoteConfigRegistration::PendingCount(), 0u);

  // With a registrar in place, a registration goes straight to it, as the third entry.
  RemoteConfigRegistration::Register(QVUtility::LoadConfig<ProbeConfig>());
  EXPECT_EQ(registered.back(), "ProbeConfig");
  EXPECT_EQ(registered.size(), 3u);
}

TEST_F(ModuleHooks, TheSettingsLoaderReadsConfigByTheTypesSimpleNameAndSharesTheAsset) {
  // The path is built from the type's name without its namespaces, so renaming a settings class
  // also means renaming its asset.
  EXPECT_EQ(QVUtility::ConfigPath<ProbeConfig>(), "Config/ProbeConfig");
  std::shared_ptr<ProbeConfig> loaded = QVUtility::LoadConfig<ProbeConfig>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->InternetRequired);  // from tests/data/Resources/Config/ProbeConfig.json
  // The same object, not an equal copy: a change made through one pointer is seen through the
  // other.
  EXPECT_EQ(loaded, ProbeModule::Config());
  // A missing asset gives null, which callers have to expect.
  EXPECT_EQ(QVUtility::LoadConfig<BareConfig>(), nullptr);
  EXPECT_EQ(BareModule::Config(), nullptr);
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::testing
