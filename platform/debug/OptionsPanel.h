#pragma once
// The in-game debug options panel, as state: whether it was set up, whether it is open, and the
// options it shows (added one by one or through containers). One per engine; a window front end
// draws it later and adds no logic.
//
//   debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
//   if (panel.isInitialized()) panel.AddOption(debug::Option::Text("Commit", "Game Utilities", readCommit));
//   panel.Initialize();                      // sets the panel up and opens it
//
// What it shows (Options()): every option added directly or through an added container, grouped
// by category in name order, each group by sort priority (lower first), options of equal
// priority in the order they reached the panel. Options can be added before the panel is set up.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/debug/Option.h"
#include "platform/debug/OptionContainer.h"
#include "platform/base/Signal.h"

namespace debug {

class OptionsPanel {
 public:
  // The current engine's panel.
  static OptionsPanel& Instance();

  bool isInitialized() const { return initialized_; }
  // Sets the panel up (once) and opens it.
  void Initialize();
  bool isOpen() const { return open_; }
  void Open() { Initialize(); }
  void Close();

  // An option or container already on the panel is not added twice (false).
  bool AddOption(std::shared_ptr<Option> option);
  bool RemoveOption(const std::shared_ptr<Option>& option);
  bool AddContainer(std::shared_ptr<OptionContainer> container);
  bool RemoveContainer(const std::shared_ptr<OptionContainer>& container);
  bool HasContainer(const std::shared_ptr<OptionContainer>& container) const;

  // What the panel shows now, in its order (see the header's opening).
  std::vector<std::shared_ptr<Option>> Options() const;
  // The categories shown, in order.
  std::vector<std::string> categories() const;
  // The first shown option of that category and name; none when not shown.
  std::shared_ptr<Option> Find(std::string_view category, std::string_view name) const;

  // Raised after the panel is set up, opened, closed, or what it holds changes.
  engine::Sink<void()> changed() { return changed_; }

 private:
  using Entry = std::variant<std::shared_ptr<Option>, std::shared_ptr<OptionContainer>>;
  bool RemoveEntry(const Entry& entry);

  bool initialized_ = false;
  bool open_ = false;
  std::vector<Entry> entries_;  // in the order they reached the panel
  engine::Signal<void()> changed_;
};

}  // namespace debug
