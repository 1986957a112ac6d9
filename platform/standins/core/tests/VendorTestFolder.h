#pragma once
// A fresh engine over a temporary persistent-data folder, for the vendor stand-ins' tests. The
// content folder is the source tree's content/, so the shipped defaults are what a test gets
// unless it writes a behaviour file of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace vendor::testing {

class VendorTest : public ::testing::Test {
 protected:
  VendorTest() {
    char pattern[] = "/tmp/vendor_test_XXXXXX";
    folder = mkdtemp(pattern);
    engine::ApplicationSettings settings;
    settings.dataPath = folder;
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
    engine = std::make_unique<engine::Engine>(settings);
  }
  ~VendorTest() override {
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  engine::LogCapture log;
  std::string folder;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace vendor::testing
