/*
 * Keeps a list of shared options without duplicates, compared by handle and not by name, so two
 * separate options with equal names both fit; removal keeps the order of the rest.
 */
#include "platform/debug/OptionContainer.h"

#include <algorithm>

namespace debug {

bool OptionContainer::AddOption(std::shared_ptr<Option> option) {
  if (!option || std::find(options_.begin(), options_.end(), option) != options_.end()) return false;
  options_.push_back(std::move(option));
  return true;
}

bool OptionContainer::RemoveOption(const std::shared_ptr<Option>& option) {
  auto found = std::find(options_.begin(), options_.end(), option);
  if (found == options_.end()) return false;
  options_.erase(found);
  return true;
}

}  // namespace debug
