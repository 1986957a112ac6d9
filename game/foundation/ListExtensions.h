#pragma once
// Utilities::ListExtensions: looped and random picks from a list.
//
//   Level next = ListExtensions::GetLooped(levels, loopLevels, playedCount);
//
// Every pick gives the element type's default (none) instead of failing: for an empty list, for a
// negative index, and for an index past the end of the main list when the looped list is empty.

#include <cstddef>
#include <random>
#include <vector>

namespace Utilities {

struct ListExtensions {
  // The element at `index` modulo the list's count.
  template <class T>
  static T GetLooped(const std::vector<T>& list, int index) {
    if (list.empty() || index < 0) return T{};
    return list[static_cast<std::size_t>(index) % list.size()];
  }

  // The element of `list` at `index` while `index` is below its count; past that, the element of
  // `loopedList` at (index - list's count) modulo the looped list's count.
  template <class T>
  static T GetLooped(const std::vector<T>& list, const std::vector<T>& loopedList, int index) {
    if (list.empty() || index < 0) return T{};
    const auto position = static_cast<std::size_t>(index);
    if (position < list.size()) return list[position];
    if (loopedList.empty()) return T{};
    return loopedList[(position - list.size()) % loopedList.size()];
  }

  // An element at a uniformly drawn index.
  template <class T, class RandomEngine>
  static T Random(const std::vector<T>& list, RandomEngine& random) {
    if (list.empty()) return T{};
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    return list[pick(random)];
  }
  template <class T>
  static T Random(const std::vector<T>& list) {
    thread_local std::mt19937 random{std::random_device{}()};
    return Random(list, random);
  }
};

}  // namespace Utilities
