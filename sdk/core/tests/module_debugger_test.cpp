/*
 * Checks the page of options a module's debugger puts on the debug panel: when it is filled, what
 * it shows and how its collapsible part behaves. Page turns one category into a list of strings
 * and Press pushes a button, so a test reads as press, run a frame, compare. Filling waits until
 * the panel is set up and a frame has run, whichever of debugger and panel was initialized first.
 * The values are read from the module at the moment of display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug/OptionsPanel.h"
#include "sdk/core/tests/ProbeModules.h"

namespace QuillmoorGames::Toskel::testing {
namespace {

using R = InitializationResult;

// The standard rows take priorities counted up from the lowest int; a row shown as "@L+3" lies
// three above it.
constexpr int kLowest = std::numeric_limits<int>::min();

// The panel's options of one category, as "name=value@priority" (buttons without a value).
std::vector<std::string> Page(std::string_view category) {
  // Keeps the order in which the panel lists its options, so the comparisons check the order as
  // well as the contents.
  std::vector<std::string> page;
  for (const auto& option : debug::OptionsPanel::Instance().Options()) {
    if (option->category() != category) continue;
    std::string shown = option->name();
    if (option->kind() != debug::OptionKind::Button) shown += "=" + option->ReadText();
    // Skipping 0 also avoids an overflow: 0 minus the lowest int does not fit in an int, while the
    // distance of a negative priority does.
    if (option->sortPriority() != 0) shown += "@L+" + std::to_string(option->sortPriority() - kLowest);
    page.push_back(shown);
  }
  return page;
}

class ModulePage : public ProbeFixture {
 protected:
  // Starts online, so a start in these tests does not fail for lack of a network.
  ModulePage() { SetOnline(true); }

  // A missing option ends only this helper, not the calling test, which goes on with the failure
  // recorded.
  void Press(std::string_view category, std::string_view name) {
    auto option = panel.Find(category, name);
    ASSERT_NE(option, nullptr) << name;
    option->Press();
  }

  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
};

TEST_F(ModulePage, FillsOnceThePanelIsSetUpHoweverLateThatIs) {
  ProbeModule::Instance();
  // The panel is not set up yet, so this request is left pending instead of being dropped.
  ProbeDebugger::Instance().Initialize();
  RunSeconds(30);  // well past any fixed window
  EXPECT_TRUE(Page("ProbeModule").empty());
  EXPECT_FALSE(ProbeDebugger::Instance().initialized());

  ProbeDebugger::Instance().Initialize();  // while a filling waits: nothing more
  panel.Initialize();
  // The fill happens in a frame after the panel is set up, not inside the panel's own Initialize.
  engine.RunFrame(0.1);
  EXPECT_TRUE(ProbeDebugger::Instance().initialized());
  const std::vector<std::string> first = {"Enabled=true@L+0",        "Ready=false@L+1",
                                          "State=NotInitialized@L+2", "FailureReason=Unknown@L+3",
                                          "Initialize@L+4",           "InitializationDuration=0@L+5",
                                          "ExpandOptions"};
  EXPECT_EQ(Page("ProbeModule"), first);
  // Two requests were made while waiting, yet the module's own options were built once.
  EXPECT_EQ(ProbeDebugger::Instance().optionalFills, 1);

  // Filled once: a later Initialize adds nothing; the getters read the module live.
  ProbeDebugger::Instance().Initialize();
  engine.RunFrame(0.1);
  Press("ProbeModule", "Initialize");
  // The half second between start and report is what the duration row shows afterwards.
  Advance(0.5);
  ProbeModule::Instance().report(R::Initialized);
  EXPECT_EQ(Page("ProbeModule"),
            (std::vector<std::string>{"Enabled=true@L+0", "Ready=true@L+1", "State=Initialized@L+2",
                                      "FailureReason=Unknown@L+3", "Initialize@L+4",
                                      "InitializationDuration=0.5@L+5", "ExpandOptions"}));
}

TEST_F(ModulePage, ExpandingAndCollapsingKeepTheModulesOwnOptions) {
  panel.Initialize();
  ProbeModule::Inject();  // the load-time hook starts the page
  engine.RunFrame(0.1);
  const std::vector<std::string> collapsed = Page("ProbeModule");

  Press("ProbeModule", "ExpandOptions");
  std::vector<std::string> expanded = Page("ProbeModule");
  // Expanding swaps one button for the other and adds the module's single option, hence one row
  // more.
  ASSERT_EQ(expanded.size(), collapsed.size() + 1);
  EXPECT_EQ(std::vector<std::string>(expanded.end() - 2, expanded.end()),
            (std::vector<std::string>{"CollapseOptions", "Starts=0"}));
  // The swap is complete: the expand button leaves the panel and is not merely hidden behind its
  // counterpart.
  EXPECT_EQ(panel.Find("ProbeModule", "ExpandOptions"), nullptr);

  Press("ProbeModule", "CollapseOptions");
  EXPECT_EQ(Page("ProbeModule"), collapsed);
  Press("ProbeModule", "ExpandOptions");
  EXPECT_EQ(Page("ProbeModule"), expanded);

  // Refreshing empties the group but for its first button, collapses it and fills it again.
  ProbeDebugger::Instance().RefreshOptionalContainer();
  EXPECT_EQ(Page("ProbeModule"), collapsed);
  // Two entries although the page is collapsed: the container keeps its button and the Starts
  // option while showing neither in the list above.
  EXPECT_EQ(ProbeDebugger::Instance().OptionalContainer()->count(), 2u);
  // One fill at the start and one for the refresh; expanding and collapsing reuse what was built.
  EXPECT_EQ(ProbeDebugger::Instance().optionalFills, 2);
}

// The hook has started the module already, so the button is left out and the state reads
// Initializing. The setting must be made before Inject, which is where it is read.
TEST_F(ModulePage, AnAutoInitializedModuleOffersNoInitializeButton) {
  ProbeModule::Config()->AutoInitialize = true;
  panel.Initialize();
  ProbeModule::Inject();
  engine.RunFrame(0.1);
  EXPECT_EQ(panel.Find("ProbeModule", "Initialize"), nullptr);
  EXPECT_EQ(panel.Find("ProbeModule", "State")->ReadText(), "Initializing");
}

// Without settings the module counts as disabled, but the button is still offered. Pressing it
// fails with InvalidConfig before the module's own start is reached, so the start count stays 0.
TEST_F(ModulePage, AModuleWithoutSettingsShowsItDisabledAndItsInitializeFailsCleanly) {
  panel.Initialize();
  BareModule::Inject();
  engine.RunFrame(0.1);
  EXPECT_EQ(Page("BareModule"),
            (std::vector<std::string>{"Enabled=false@L+0", "Ready=false@L+1", "State=NotInitialized@L+2",
                                      "FailureReason=Unknown@L+3", "Initialize@L+4", "InitializationDuration=0@L+5",
                                      "ExpandOptions"}));
  Press("BareModule", "Initialize");
  EXPECT_EQ(panel.Find("BareModule", "State")->ReadText(), "FailedToInitialize");
  EXPECT_EQ(panel.Find("BareModule", "FailureReason")->ReadText(), "InvalidConfig");
  EXPECT_EQ(BareModule::Instance().starts, 0);

  // The page's options outlive the module objects they show; reading them then is harmless.
  FreshState::Reset();
  // After the reset the failure from above is gone and the row falls back to the state of a module
  // that was not started.
  EXPECT_EQ(panel.Find("BareModule", "State")->ReadText(), "NotInitialized");
  Press("BareModule", "ExpandOptions");
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::testing
