/*
 * Checks the text form of generated ids character by character and looks for repeats, first in one
 * long run and then across threads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Guid.h"

namespace engine {
namespace {

// Lower case only, so an id with capital letters fails.
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

TEST(GuidText, IsTheHyphenatedRandomFormAndNeverRepeats) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = NewGuidText();
    ASSERT_EQ(id.size(), 36u) << id;
    for (std::size_t at = 0; at < id.size(); ++at) {
      if (at == 8 || at == 13 || at == 18 || at == 23) {
        ASSERT_EQ(id[at], '-') << id;
      } else {
        ASSERT_TRUE(IsHex(id[at])) << id;
      }
    }
    EXPECT_EQ(id[14], '4') << id;                                    // version
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;  // variant
    EXPECT_TRUE(seen.insert(id).second) << "repeated: " << id;
  }
}

TEST(GuidText, ThreadsDrawDifferentIds) {
  // Sized before the threads start, so each writes to its own string and no lock is needed. They
  // are joined before the ids are read.
  std::vector<std::string> ids(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < ids.size(); ++i) threads.emplace_back([&ids, i] { ids[i] = NewGuidText(); });
  for (std::thread& thread : threads) thread.join();
  // A set drops duplicates, so the sizes match only if all eight ids differ.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

}  // namespace
}  // namespace engine
