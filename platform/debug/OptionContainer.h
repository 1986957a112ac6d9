#pragma once
// A list of options that the panel shows as a whole while the container is added to it: the way
// a page shows or hides a group of options at once (a module page's optional group).
//
//   auto group = std::make_shared<debug::OptionContainer>();
//   group->AddOption(debug::Option::Button("CollapseOptions", "Tolvane", collapse));
//   debug::OptionsPanel::Instance().AddContainer(group);
//
// Options keep the order they were added in. Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/debug/Option.h"

namespace debug {

class OptionContainer {
 public:
  // Appends `option`; an option already in the container is not added twice (false).
  bool AddOption(std::shared_ptr<Option> option);
  // False when the option is not in the container.
  bool RemoveOption(const std::shared_ptr<Option>& option);
  std::size_t count() const { return options_.size(); }
  const std::vector<std::shared_ptr<Option>>& options() const { return options_; }

 private:
  std::vector<std::shared_ptr<Option>> options_;
};

}  // namespace debug
