#pragma once
// The cross-promotion tests' run: a loopback web server, a persistent-data folder of the test's
// own, the shipped content and the virtual clock, with the module started over promotions the test
// sets.
//
//   class Cards : public CrossPromoRun {};
//   TEST_F(Cards, ...) { server_.Route("/a.png", 200, "image/png", png); SetPromotions({{server_.Url("/a.png")}}); Start(); ... }

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/StoredPreferences.h"
#include "platform/web/testing/LoopbackServer.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/notifications/tests/ReadyRemoteSettings.h"

namespace QuillmoorGames::AshveldModule::testing {

// A persistent-data folder of the test's own, made before the engine that uses it.
struct DataFolder {
  DataFolder() {
    char pattern[] = "/tmp/ashveld_test_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~DataFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

class CrossPromoRun : public ::testing::Test {
 protected:
  CrossPromoRun() { NewRun(); }

  // A new run of the app over the same data folder: fresh SDK state, the stored preferences read
  // back from the folder.
  void NewRun() {
    if (run_) engine::StoredPreferences::Current().Save();
    run_.reset();
    run_ = std::make_unique<Toskel::testing::SdkRun>(Toskel::testing::TestApplication("content", {}, folder_.path));
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    Toskel::Managers::CoroutineManager::Instance();
    Toskel::testing::SdkRun::SetOnline(true);
  }

  // Promotions whose images are `images` (one promotion each, keys "promo-0", "promo-1", ...).
  static void SetPromotions(const std::vector<std::vector<std::string>>& images) {
    Models::CrossPromoData& data = Ashveld::Config()->CrossPromoData;
    data.Promos.clear();
    for (std::size_t i = 0; i < images.size(); ++i) {
      Models::CrossPromo promo;
      promo.title = "Game " + std::to_string(i);
      promo.hrImages = images[i];
      data.Promos["promo-" + std::to_string(i)] = promo;
    }
  }

  // Frames until `done` holds, or 5 s of real time: the web client answers on its own thread.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      run_->RunSeconds(0.01, 0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run_->RunSeconds(0.01, 0.01);
  }

  // A few frames with the web client's answers in between, for what should not happen.
  void Settle() {
    for (int frame = 0; frame < 20; ++frame) {
      run_->RunSeconds(0.01, 0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Starts the module (remote settings failed) and runs frames until it reports.
  void Start() {
    Toskel::testing::FinishRemoteSettings(false);
    Ashveld::Instance().Initialize();
    RunUntil([] { return Ashveld::Instance().Ready(); });
  }

  // How many requests for `path` the server has had.
  std::size_t Asked(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : server_.requests()) count += request.path == path;
    return count;
  }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  DataFolder folder_;
  engine::web::testing::LoopbackServer server_;
  std::unique_ptr<Toskel::testing::SdkRun> run_;
};

}  // namespace QuillmoorGames::AshveldModule::testing
