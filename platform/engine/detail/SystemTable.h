#pragma once
// The systems of each frame stage, by priority. Engine-private: Engine.cpp walks it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/FrameStage.h"

namespace engine::detail {

struct SystemTable {
  struct Entry {
    std::uint64_t id;
    int priority;
    std::function<void()> run;
    bool removed = false;
  };

  std::uint64_t Add(FrameStage stage, int priority, std::function<void()> run);
  void Remove(std::uint64_t id);
  // Runs the stage's systems; `onFailure` gets what one of them threw, as one line.
  void Run(FrameStage stage, const std::function<void(const std::string&)>& onFailure);

 private:
  void Insert(FrameStage stage, Entry entry);
  void Settle();  // after the outermost walk: drops the removed, files the added

  std::array<std::vector<Entry>, kFrameStageCount> stages_;
  std::vector<std::pair<FrameStage, Entry>> added_;  // during a walk
  std::uint64_t nextId_ = 0;
  int walking_ = 0;
};

}  // namespace engine::detail
