#pragma once
// The main of a test binary whose tests need libraries' types and load-time hooks: its tests/main.cpp
// is the binary's composition root, naming the RegisterTypes of each library its tests use, lowest
// layer first.
//
//   int main(int argc, char** argv) {
//     return engine::testing::RunTests(argc, argv, {&engine::ui::RegisterTypes, &QuillmoorGames::Toskel::RegisterTypes});
//   }

#include <gtest/gtest.h>

#include <initializer_list>

namespace engine::testing {

inline int RunTests(int argc, char** argv, std::initializer_list<void (*)()> registerTypes) {
  for (void (*registerLibrary)() : registerTypes) registerLibrary();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace engine::testing
