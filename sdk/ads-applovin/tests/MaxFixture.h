#pragma once
// The set-up the AppLovin tests share: a fresh SDK over the shipped content with a data folder of
// the test's own (where the MAX stand-in is scripted), the main-thread dispatcher, the timeout and
// routine managers, the phone online, and frames on real time after which MAX's thread has
// delivered what was due.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/VendorThread.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin::testing {

// A data folder of the running test's own, made empty.
inline std::string FreshDataFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  std::replace(name.begin(), name.end(), '/', '-');
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sniper-applovin-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

class MaxFixture : public Toskel::testing::SdkFixture {
 protected:
  MaxFixture() : SdkFixture(Toskel::testing::TestApplication("content", {}, FreshDataFolder())) {
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    Toskel::Managers::TimeoutManager::Instance();
    Toskel::Managers::CoroutineManager::Instance();
    SetOnline(true);
  }
  ~MaxFixture() override {
    std::error_code ignored;
    std::filesystem::remove_all(engine.application().dataPath, ignored);
  }

  // Frames of 0.1 s of real time; after each, MAX's thread has delivered what was due.
  void Run(double seconds) {
    for (double at = 0; at + 1e-9 < seconds; at += 0.1) {
      RunSeconds(0.1, 0.1);
      vendor::WaitForCallbacks();
    }
  }
  static bool Called(const std::string& prefix) {
    for (const std::string& call : vendor::applovin::MaxSdkTesting::calls()) {
      if (call.starts_with(prefix)) return true;
    }
    return false;
  }
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin::testing
