// Frame stages: their names, the system table and the handles that keep a system in it.

#include "platform/engine/FrameStage.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/detail/SystemTable.h"

namespace engine {

// The names stand in enum order, because the stage's number is the index. A new stage needs its
// name at the same place here, or later stages get the wrong one.
const char* StageName(FrameStage stage) {
  static constexpr const char* kNames[kFrameStageCount] = {
      "Input",  "FixedStep", "PrePhysics",   "Physics",   "Contacts", "PostPhysics", "Update",    "Routines",
      "Tasks",  "SceneLoading", "Animation", "Tweens",    "AfterUpdate", "GuiPass", "PreRender", "EndOfFrame",
  };
  return kNames[int(stage)];
}

SystemHandle::SystemHandle(SystemHandle&& other) noexcept
    : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}

SystemHandle& SystemHandle::operator=(SystemHandle&& other) noexcept {
  if (this != &other) {
    // The system held so far leaves its table before the other handle's is taken over; without the
    // self check, assigning a handle to itself would drop its own system.
    Remove();
    table_ = std::move(other.table_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void SystemHandle::Remove() {
  // Zeroing the id first makes a second call do nothing. The lock fails once the table is gone,
  // and then there is nothing to remove.
  const std::uint64_t id = std::exchange(id_, 0);
  if (auto table = table_.lock(); table && id != 0) table->Remove(id);
  table_.reset();
}

namespace detail {

std::uint64_t SystemTable::Add(FrameStage stage, int priority, std::function<void()> run) {
  Entry entry{++nextId_, priority, std::move(run)};
  const std::uint64_t id = entry.id;
  // Any running walk defers the insert, even one of another stage. The id is valid at once, so the
  // system can be removed while still pending.
  if (walking_ > 0) {
    added_.emplace_back(stage, std::move(entry));
  } else {
    Insert(stage, std::move(entry));
  }
  return id;
}

void SystemTable::Insert(FrameStage stage, Entry entry) {
  std::vector<Entry>& list = stages_[std::size_t(stage)];
  // upper_bound places an entry behind those of equal priority: a new 0 in {-1, 0, 5} goes to
  // index 2.
  auto at = std::upper_bound(list.begin(), list.end(), entry.priority,
                             [](int priority, const Entry& other) { return priority < other.priority; });
  list.insert(at, std::move(entry));
}

void SystemTable::Remove(std::uint64_t id) {
  for (std::vector<Entry>& list : stages_) {
    for (Entry& entry : list) {
      if (entry.id == id) entry.removed = true;
    }
  }
  // A pending system is in no stage list yet, so it is erased here and never runs.
  std::erase_if(added_, [id](const auto& pending) { return pending.second.id == id; });
  if (walking_ == 0) Settle();
}

void SystemTable::Run(FrameStage stage, const std::function<void(const std::string&)>& onFailure) {
  ++walking_;
  // Nothing is inserted or erased while walking_ > 0, so the list and its entries stay put.
  std::vector<Entry>& list = stages_[std::size_t(stage)];
  for (Entry& entry : list) {
    if (entry.removed) continue;
    try {
      entry.run();
    } catch (const std::exception& error) {
      onFailure(error.what());
    } catch (...) {
      onFailure("unknown exception");
    }
  }
  // walking_ is a count, so a Run started inside a system leaves the settling to the outermost
  // one.
  if (--walking_ == 0) Settle();
}

void SystemTable::Settle() {
  for (std::vector<Entry>& list : stages_) std::erase_if(list, [](const Entry& entry) { return entry.removed; });
  std::vector<std::pair<FrameStage, Entry>> added = std::exchange(added_, {});
  for (auto& [stage, entry] : added) Insert(stage, std::move(entry));
}

}  // namespace detail
}  // namespace engine
