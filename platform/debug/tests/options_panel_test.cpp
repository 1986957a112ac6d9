/*
 * Checks the panel through its public calls: set-up and signals, the order of what it shows,
 * containers swapped by buttons, reads and writes per kind, and failing callbacks. Each test gets
 * a fresh engine, and with it a fresh panel, so nothing carries over between tests. Order is
 * compared as "category/name" texts, and failures are checked through the captured log as well as
 * the return values.
 */
#include "platform/debug/OptionsPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace debug {
namespace {

class OptionsPanelTest : public ::testing::Test {
 protected:
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const auto& option : OptionsPanel::Instance().Options()) names.push_back(option->category() + "/" + option->name());
    return names;
  }
  // A read-only option whose text is "x" every time, for tests where just its place on the panel
  // matters.
  static std::shared_ptr<Option> Label(std::string name, std::string category, int priority = 0) {
    return Option::Text(std::move(name), std::move(category), [] { return std::string("x"); }, {}, priority);
  }

  // Declared before the engine, so it is constructed first and destroyed last, and it is there for
  // the engine's whole life.
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_F(OptionsPanelTest, SettingUpOpensThePanelAndEachEngineHasItsOwn) {
  OptionsPanel& panel = OptionsPanel::Instance();
  int changes = 0;
  engine::ScopedConnection counting = panel.changed().Connect([&] { ++changes; });
  EXPECT_FALSE(panel.isInitialized());
  EXPECT_FALSE(panel.isOpen());
  panel.Initialize();
  EXPECT_TRUE(panel.isInitialized());
  EXPECT_TRUE(panel.isOpen());
  panel.Close();
  EXPECT_TRUE(panel.isInitialized()) << "closing keeps the set-up";
  EXPECT_FALSE(panel.isOpen());
  panel.Open();
  // Initialize() raises one signal although it sets up and opens, Close() the second and Open()
  // the third.
  EXPECT_EQ(changes, 3);
  {
    // While this second engine lives it is the current one, so Instance() leads to its own panel,
    // untouched by the calls above.
    engine::Engine other;
    EXPECT_FALSE(OptionsPanel::Instance().isInitialized());
  }
}

TEST_F(OptionsPanelTest, OptionsAreGroupedByCategoryThenPriorityThenArrival) {
  OptionsPanel& panel = OptionsPanel::Instance();
  panel.AddOption(Label("Commit", "Game Utilities"));
  // Added before "Enabled" but expected after it, since INT_MIN + 5 is greater than INT_MIN. This
  // shows that priority beats arrival.
  panel.AddOption(Label("InitializationDuration", "Tolvane", INT_MIN + 5));
  panel.AddOption(Label("Enabled", "Tolvane", INT_MIN));
  auto group = std::make_shared<OptionContainer>();
  group->AddOption(Label("ExpandOptions", "Tolvane"));
  group->AddOption(Label("ShowBanner", "Tolvane", -1));
  panel.AddContainer(group);
  panel.AddOption(Label("Late", "Tolvane"));
  // "ShowBanner" has -1 and passes "ExpandOptions", which joined the group earlier with 0.
  // "ExpandOptions" and "Late" tie at 0, and the group reached the panel before "Late" did, so its
  // option stays ahead.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Game Utilities/Commit", "Tolvane/Enabled",
                                               "Tolvane/InitializationDuration", "Tolvane/ShowBanner",
                                               "Tolvane/ExpandOptions", "Tolvane/Late"}));
  EXPECT_EQ(panel.categories(), (std::vector<std::string>{"Game Utilities", "Tolvane"}));
  EXPECT_EQ(panel.Find("Game Utilities", "Commit")->ReadText(), "x");
  EXPECT_EQ(panel.Find("Tolvane", "Commit"), nullptr);
}

TEST_F(OptionsPanelTest, ContainersShowAndHideTheirOptionsAsAWhole) {
  OptionsPanel& panel = OptionsPanel::Instance();
  auto collapsed = std::make_shared<OptionContainer>();
  auto expanded = std::make_shared<OptionContainer>();
  // The containers are captured by reference on purpose: each one owns its button, and a button
  // that held a container by shared pointer could form a cycle that is never freed. The locals
  // must therefore outlive every press.
  auto expand = Option::Button("ExpandOptions", "Ads", [&] {
    panel.AddContainer(expanded);
    panel.RemoveContainer(collapsed);
  });
  auto collapse = Option::Button("CollapseOptions", "Ads", [&] {
    panel.RemoveContainer(expanded);
    panel.AddContainer(collapsed);
  });
  collapsed->AddOption(expand);
  expanded->AddOption(collapse);
  expanded->AddOption(Label("TestSuite", "Ads", 3));
  panel.AddOption(Label("Ready", "Ads", INT_MIN));
  panel.AddContainer(collapsed);
  const std::vector<std::string> firstLook = Shown();
  EXPECT_EQ(firstLook, (std::vector<std::string>{"Ads/Ready", "Ads/ExpandOptions"}));

  // The action changes the panel's entries while it runs. That works because Find() works on its
  // own list and returns a shared handle, which keeps the button alive until Press() is done.
  panel.Find("Ads", "ExpandOptions")->Press();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ads/Ready", "Ads/CollapseOptions", "Ads/TestSuite"}));
  panel.Find("Ads", "CollapseOptions")->Press();
  // Collapsing puts the same container back, so the view equals the first one again. "Ready" stays
  // in front through its INT_MIN priority, wherever the container lands among the entries.
  EXPECT_EQ(Shown(), firstLook);
  EXPECT_EQ(expanded->count(), 2u) << "collapsing loses no option";

  EXPECT_FALSE(panel.AddContainer(collapsed)) << "a container is on the panel once";
  EXPECT_FALSE(collapsed->AddOption(expand)) << "an option is in a container once";
  EXPECT_TRUE(expanded->RemoveOption(collapse));
  EXPECT_FALSE(expanded->RemoveOption(collapse));
  EXPECT_EQ(expanded->options().front()->name(), "TestSuite");
}

// The gap between 0 and 5 leaves numbers such as 2 and 9 without a name, and shows that an
// enumerator's number is not its index in the list.
enum class Speed { Slow = 0, Fast = 5 };

TEST_F(OptionsPanelTest, ValuesAreReadAndWrittenThroughTheirKind) {
  bool flag = true;
  int count = 3;
  float scale = 0.5f;
  double seconds = 1.25;
  std::string text = "abc";
  Speed speed = Speed::Fast;
  auto boolean = Option::Bool("Flag", "T", [&] { return flag; }, [&](bool value) { flag = value; });
  auto integer = Option::Int("Count", "T", [&] { return count; }, [&](int value) { count = value; });
  auto single = Option::Float("Scale", "T", [&] { return scale; }, [&](float value) { scale = value; });
  auto real = Option::Double("Seconds", "T", [&] { return seconds; }, [&](double value) { seconds = value; });
  auto words = Option::Text("Text", "T", [&] { return text; }, [&](std::string value) { text = value; });
  auto choice = Option::Enum<Speed>("Speed", "T", [&] { return speed; }, [&](Speed value) { speed = value; },
                                    {{Speed::Slow, "Slow"}, {Speed::Fast, "Fast"}});
  // No setter is given, so Write() has to refuse the value and leave the reading as it was.
  auto readOnly = Option::Double("Duration", "T", [] { return 0.1; });
  struct Case {
    const char* name;
    std::shared_ptr<Option> option;
    std::string before;
    OptionValue written;
    bool accepted;
    std::string after;
  };
  // The rows run in order on shared options, so each "before" depends on the rows above. The
  // choice goes from "Fast" to "Slow" by name, then back to "Fast" through number 5, whose empty
  // name doesn't matter; number 2 is refused and changes nothing. The type of each written value
  // picks the variant's alternative: 1 is an int and is refused by the bool option, while 4 is an
  // int that the double option takes.
  const std::vector<Case> cases = {
      {"bool", boolean, "true", false, true, "false"},
      {"int", integer, "3", 7, true, "7"},
      {"an int is not a bool", boolean, "false", 1, false, "false"},
      {"float", single, "0.5", 2.25f, true, "2.25"},
      {"double from an int", real, "1.25", 4, true, "4"},
      {"text", words, "abc", std::string("xyz"), true, "xyz"},
      {"enum by name", choice, "Fast", std::string("Slow"), true, "Slow"},
      {"enum by value", choice, "Slow", EnumValue{5, ""}, true, "Fast"},
      {"an enumerator not listed", choice, "Fast", EnumValue{2, ""}, false, "Fast"},
      {"read only", readOnly, "0.1", 2.0, false, "0.1"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.option->ReadText(), test.before);
    EXPECT_EQ(test.option->Write(test.written), test.accepted);
    EXPECT_EQ(test.option->ReadText(), test.after);
  }
  EXPECT_TRUE(readOnly->readOnly());
  EXPECT_EQ(choice->enumValues().size(), 2u);
  // Changes the variable behind the getter directly, since Write() would refuse 9. The getter
  // finds no listed enumerator with that number and falls back to the number as text.
  speed = static_cast<Speed>(9);
  EXPECT_EQ(choice->ReadText(), "9") << "an unlisted enumerator reads as its number";
}

TEST_F(OptionsPanelTest, FailingGettersSettersAndButtonsNeverTakeThePanelDown) {
  auto broken = Option::Bool("Enabled", "Gravish", []() -> bool { throw std::runtime_error("no settings asset"); },
                             [](bool) { throw std::runtime_error("read only module"); });
  auto button = Option::Button("Initialize", "Gravish", [] { throw std::runtime_error("refused"); });
  OptionsPanel::Instance().AddOption(broken);
  OptionsPanel::Instance().AddOption(button);
  // Three reads stand for three frames in which the panel shows the option; each gives the
  // placeholder text, but only the first one logs.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(broken->ReadText(), Option::kUnreadable);
  EXPECT_FALSE(broken->Read().has_value());
  EXPECT_FALSE(broken->Write(true));
  button->Press();
  // Four failed reads give one error, the failed write gives the second and the failed press the
  // third.
  EXPECT_EQ(log.Count(engine::LogType::Error), 3u) << "a failing getter is logged once";
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "Option \"Enabled\" (Gravish) could not be read: no settings asset"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Option \"Enabled\" (Gravish) could not be set: read only module"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Button \"Initialize\" (Gravish) failed: refused"));
  // A button has no value, so its text is empty and not the placeholder for a failed read.
  EXPECT_EQ(button->ReadText(), "");
}

}  // namespace
}  // namespace debug
