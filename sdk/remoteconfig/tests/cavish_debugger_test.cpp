/*
 * Drives the Cavish page of the debug options panel and checks what it shows and logs. A test
 * registers scripted providers, initializes the debugger and then the panel, and reads the rows
 * through the panel as a user would. Buttons are pressed by name, and their effect is read from
 * the captured log.
 */
#include <gtest/gtest.h>

#include "platform/debug/OptionsPanel.h"
#include "sdk/remoteconfig/tests/RemoteConfigFixture.h"

namespace QuillmoorGames::CavishModule::testing {
namespace {

using R = Toskel::InitializationResult;

constexpr int kLowest = std::numeric_limits<int>::min();

class DebugPage : public RemoteConfigFixture {
 protected:
  // The page's options at the providers' priority, as "name=value" (the base's last row shares it).
  std::vector<std::string> ProviderRows() const {
    std::vector<std::string> rows;
    for (const auto& option : debug::OptionsPanel::Instance().Options()) {
      if (option->category() != "Cavish" || option->sortPriority() != kLowest + 5) continue;
      rows.push_back(option->name() + "=" + option->ReadText());
    }
    return rows;
  }
  // ASSERT_NE returns from this helper only, so after an option isn't found the calling test runs
  // on with a recorded failure.
  void Press(std::string_view name) {
    auto option = debug::OptionsPanel::Instance().Find("Cavish", name);
    ASSERT_NE(option, nullptr) << name;
    option->Press();
  }
};

TEST_F(DebugPage, ShowsEachProvidersReadinessAndLogsTheDefaultsAndTheCache) {
  ScriptedProvider<1>::Register();
  ScriptedProvider<2>::Register();
  // With no report at once, the second provider stays open, which keeps its row at false after
  // Start().
  ScriptedProvider<2>::Instance().reportAtOnce.reset();
  RegisterProbe();
  CavishDebugger::Instance().Initialize();
  debug::OptionsPanel::Instance().Initialize();
  engine().RunFrame(0.1);
  EXPECT_EQ(ProviderRows(), (std::vector<std::string>{"InitializationDuration=0", "ScriptedProvider<1>=false", "ScriptedProvider<2>=false"}));

  Start();
  EXPECT_EQ(ProviderRows(), (std::vector<std::string>{"InitializationDuration=0", "ScriptedProvider<1>=true", "ScriptedProvider<2>=false"}))
      << "read live";

  Press("ExpandOptions");
  capture.Clear();
  Press("Log Cached Variables");
  const std::vector<Line> cached = CavishLines();
  // These are the assets' own values: a sync waits for the second provider, which never reports
  // here.
  for (const Line& line : {Info("___version___ = 1.0.0"), Info("probeCount = 3"), Info("probeRatio = 0.5"),
                           Info("probeFlag = False"), Info("probeLabel = shipped"), Info("probeDevices = [\"a1\"]")}) {
    EXPECT_NE(std::find(cached.begin(), cached.end(), line), cached.end()) << line;
  }
  capture.Clear();
  Press("Log Default Variables");
  const std::vector<Line> defaults = CavishLines();
  // The enum logs as its number, and the version entry belongs to the cache alone.
  EXPECT_NE(std::find(defaults.begin(), defaults.end(), Info("probeSide = 1")), defaults.end());
  EXPECT_EQ(std::find(defaults.begin(), defaults.end(), Info("___version___ = 1.0.0")), defaults.end());
}

}  // namespace
}  // namespace QuillmoorGames::CavishModule::testing
