// The panel's state and its one order of options.

#include "platform/debug/OptionsPanel.h"

#include <algorithm>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"

namespace debug {

OptionsPanel& OptionsPanel::Instance() { return engine::EngineLocal<OptionsPanel>::Get(); }

void OptionsPanel::Initialize() {
  // Setting up happens once, while opening can repeat: after Close() this call only opens the
  // panel again. The first call does both but raises one signal, and a call on an open panel
  // raises none.
  if (!initialized_) {
    initialized_ = true;
    engine::Log::Info("DebugPanel", "Debug options panel set up");
  }
  if (open_) return;
  open_ = true;
  changed_.Emit();
}

void OptionsPanel::Close() {
  if (!open_) return;
  open_ = false;
  changed_.Emit();
}

bool OptionsPanel::AddOption(std::shared_ptr<Option> option) {
  if (!option) return false;
  for (const Entry& entry : entries_) {
    // Only directly added entries are compared, and by handle. An option that already shows
    // through a container is still accepted here and is then listed by both routes.
    if (auto* existing = std::get_if<std::shared_ptr<Option>>(&entry); existing && *existing == option) return false;
  }
  entries_.emplace_back(std::move(option));
  changed_.Emit();
  return true;
}

bool OptionsPanel::RemoveOption(const std::shared_ptr<Option>& option) { return option && RemoveEntry(Entry(option)); }

bool OptionsPanel::AddContainer(std::shared_ptr<OptionContainer> container) {
  if (!container || HasContainer(container)) return false;
  entries_.emplace_back(std::move(container));
  changed_.Emit();
  return true;
}

bool OptionsPanel::RemoveContainer(const std::shared_ptr<OptionContainer>& container) {
  return container && RemoveEntry(Entry(container));
}

bool OptionsPanel::RemoveEntry(const Entry& entry) {
  // Entries are equal only when they hold the same alternative and the same pointer, so an option
  // can't match a container. The signal comes after the erase, so a listener that calls Options()
  // sees the new list.
  auto found = std::find(entries_.begin(), entries_.end(), entry);
  if (found == entries_.end()) return false;
  entries_.erase(found);
  changed_.Emit();
  return true;
}

bool OptionsPanel::HasContainer(const std::shared_ptr<OptionContainer>& container) const {
  return container && std::find(entries_.begin(), entries_.end(), Entry(container)) != entries_.end();
}

std::vector<std::shared_ptr<Option>> OptionsPanel::Options() const {
  std::vector<std::shared_ptr<Option>> shown;
  // A container's options go in at the container's own place among the entries. They are read
  // afresh on each call, so a later change inside a container shows up here, although it raises no
  // signal.
  for (const Entry& entry : entries_) {
    if (auto* option = std::get_if<std::shared_ptr<Option>>(&entry)) {
      shown.push_back(*option);
    } else {
      const auto& container = std::get<std::shared_ptr<OptionContainer>>(entry);
      shown.insert(shown.end(), container->options().begin(), container->options().end());
    }
  }
  // The sort must be stable: options with equal category and priority keep the order of the list
  // built above, which is their arrival order.
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
    if (a->category() != b->category()) return a->category() < b->category();
    return a->sortPriority() < b->sortPriority();
  });
  return shown;
}

std::vector<std::string> OptionsPanel::categories() const {
  std::vector<std::string> names;
  for (const auto& option : Options()) {
    // Options() puts equal categories next to each other, so comparing with the last name is
    // enough to drop repeats.
    if (names.empty() || names.back() != option->category()) names.push_back(option->category());
  }
  return names;
}

std::shared_ptr<Option> OptionsPanel::Find(std::string_view category, std::string_view name) const {
  // When several options share category and name, the one with the lowest sort priority is found,
  // then the earliest arrival.
  for (const auto& option : Options()) {
    if (option->category() == category && option->name() == name) return option;
  }
  return nullptr;
}

}  // namespace debug
