#pragma once
// A module of the start-up chain for tests: it reports when the test says so, or at its start
// (reportAtStart), and notes its start in `starts` when given one.

#include <optional>
#include <string>
#include <vector>

#include "sdk/startup/orchestrator/StartupChain.h"

namespace QuillmoorGames::GameUtilities::Managers::testing {

struct Probe {
  explicit Probe(std::string probeName = {}, std::vector<std::string>* startList = nullptr)
      : name(std::move(probeName)), starts(startList) {}

  std::string name;
  std::vector<std::string>* starts = nullptr;
  bool reportAtStart = true;
  std::optional<Toskel::InitializationResult> result;
  std::vector<Toskel::IAsyncInitialize::ReadyCallback> waiters;

  void Report(Toskel::InitializationResult value) {
    result = value;
    auto pending = std::move(waiters);
    for (auto& waiter : pending) waiter(value);
  }
  ChainModule Module() {
    return {[] {},
            [this] {
              if (starts) starts->push_back(name);
              if (reportAtStart) Report(Toskel::InitializationResult::Initialized);
            },
            [this](Toskel::IAsyncInitialize::ReadyCallback callback) {
              if (result) {
                callback(*result);
              } else {
                waiters.push_back(std::move(callback));
              }
            }};
  }
};

}  // namespace QuillmoorGames::GameUtilities::Managers::testing
