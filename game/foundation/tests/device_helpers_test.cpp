// The memory-based render scale, the rotator and the replay button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "game/foundation/services/RamBasedResolutionScaler.h"
#include "game/foundation/services/ReplayButton.h"
#include "game/foundation/services/Rotator.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/os/Phone.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Display.h"

namespace {

using engine::SceneObject;
using engine::render::Display;

// 64 bits wide because the products exceed 32 bits: 8000 MB is 8,388,608,000 bytes.
constexpr std::int64_t kMB = 1048576;

// Runs setUp between BeginConstruction and EndConstruction, so that its changes are in place
// before the scaler acts on creation. An empty setUp keeps the default fields.
RamBasedResolutionScaler* MakeScaler(engine::Engine& engine,
                                     const std::function<void(RamBasedResolutionScaler&)>& setUp = {}) {
  engine.BeginConstruction();
  auto* scaler = SceneObject::Create("Scaler").AddComponent<RamBasedResolutionScaler>();
  if (setUp) setUp(*scaler);
  engine.EndConstruction();
  return scaler;
}

// Available memory decides the factor; total memory is used only when the query for it fails. The
// log line shows the factor as chosen, while the display gets it clamped.
TEST(RamBasedResolutionScalerTest, PicksTheFactorByFreeMemoryOrTotalMemoryAndClampsIt) {
  struct Case {
    const char* name;
    std::optional<int> availableMB;  // none: the memory query fails
    int totalMB;
    std::function<void(RamBasedResolutionScaler&)> setUp;
    const char* line;
    // The factor the display ends up with. It differs from the one in the log line where clamping
    // applies: 1.30 becomes 1.0 and 0.50 becomes 0.8.
    float applied;
  };
  // The limits belong to the higher step: exactly 3000 MB free gives 1.00, and totals of exactly
  // 6000 and 4000 MB give 1.00 and 0.90.
  const Case cases[] = {
      {"2500 free", 2500, 8000, {}, "[RamBasedResolutionScaler] ANDROID availMem ≈ 2500 MB -> scale 0.90", 0.9f},
      {"1999 free", 1999, 8000, {}, "[RamBasedResolutionScaler] ANDROID availMem ≈ 1999 MB -> scale 0.80", 0.8f},
      {"3000 free", 3000, 8000, {}, "[RamBasedResolutionScaler] ANDROID availMem ≈ 3000 MB -> scale 1.00", 1.0f},
      {"query fails, 3500 total", std::nullopt, 3500, {},
       "[RamBasedResolutionScaler] ANDROID fallback total ≈ 3500 MB -> scale 0.80", 0.8f},
      {"query fails, 6000 total", std::nullopt, 6000, {},
       "[RamBasedResolutionScaler] ANDROID fallback total ≈ 6000 MB -> scale 1.00", 1.0f},
      {"query fails, 4000 total", std::nullopt, 4000, {},
       "[RamBasedResolutionScaler] ANDROID fallback total ≈ 4000 MB -> scale 0.90", 0.9f},
      {"factor 1.3", 3000, 8000, [](RamBasedResolutionScaler& s) { s.scaleHigh_Android = 1.3f; },
       "[RamBasedResolutionScaler] ANDROID availMem ≈ 3000 MB -> scale 1.30", 1.0f},
      {"factor 0.5", 1000, 8000, [](RamBasedResolutionScaler& s) { s.scaleLow_Android = 0.5f; },
       "[RamBasedResolutionScaler] ANDROID availMem ≈ 1000 MB -> scale 0.50", 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per case is needed because the scaler applies only once per run.
    engine::Engine engine;
    os::Phone& phone = os::Phone::Current();
    phone.setTotalMemory(c.totalMB * kMB);
    if (c.availableMB) {
      // The extra half megabyte exposes rounding: 1999.5 MB has to be logged as 1999, where
      // rounding up would print 2000.
      phone.setAvailableMemory(*c.availableMB * kMB + kMB / 2);  // rounded down to whole MB
    } else {
      phone.setMemoryInfoFailure("SecurityException: no memory info");
    }
    // Capture starts before the scaler is made, since it logs while being created.
    engine::LogCapture capture;
    MakeScaler(engine, c.setUp);
    EXPECT_TRUE(capture.Contains(engine::LogType::Info, c.line)) << capture.messages().back();
    // Comparing the two truth values checks both directions: the warning appears when the query
    // fails and is absent when it succeeds.
    EXPECT_EQ(capture.Contains(engine::LogType::Warning,
                               "[RamBasedResolutionScaler] Android free RAM okunamadı: SecurityException: no memory info"),
              !c.availableMB);
    EXPECT_FLOAT_EQ(Display::scalableBufferFactor().x, c.applied);
    EXPECT_FLOAT_EQ(Display::scalableBufferFactor().y, c.applied);
  }
}

TEST(RamBasedResolutionScalerTest, AppliesAtStartWhenAskedAndOnlyOncePerRun) {
  engine::Engine engine;
  os::Phone::Current().setAvailableMemory(1000 * kMB);
  engine::LogCapture capture;
  MakeScaler(engine, [](RamBasedResolutionScaler& s) { s.applyOnCreate = false; });
  EXPECT_FLOAT_EQ(Display::scalableBufferFactor().x, 1.0f) << "not yet: it applies when it starts";
  engine.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(Display::scalableBufferFactor().x, 0.8f);

  // With 5000 MB free a scaler that still acted would raise the factor to 1.0, so the 0.8 read
  // below shows that neither creation, ApplyOnce nor the first frame changed it.
  os::Phone::Current().setAvailableMemory(5000 * kMB);
  capture.Clear();
  MakeScaler(engine)->ApplyOnce();
  engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(capture.messages(engine::LogType::Info).empty()) << "a second scaler does nothing";
  EXPECT_FLOAT_EQ(Display::scalableBufferFactor().x, 0.8f);

  // Arguments are the total, the high and low limits, then the three factors from high to low.
  // 3999 and 5999 sit one below a limit and so take the lower step, completing the table above,
  // which tests the limits themselves.
  EXPECT_FLOAT_EQ(RamBasedResolutionScaler::DecideByTotalRam(3999, 6000, 4000, 1, 0.9f, 0.8f), 0.8f);
  EXPECT_FLOAT_EQ(RamBasedResolutionScaler::DecideByTotalRam(5999, 6000, 4000, 1, 0.9f, 0.8f), 0.9f);
}

TEST(RotatorTest, SpinsOnGameTimeUntilItsFirstCollision) {
  engine::Engine engine;
  SceneObject ground = SceneObject::Create("Ground");
  ground.AddComponent<engine::physics::BoxShape>()->setSize({20, 1, 20});
  SceneObject spinner = SceneObject::Create("Spinner");
  spinner.transform().setPosition({0, 3, 0});
  spinner.AddComponent<engine::physics::SphereShape>()->setRadius(0.5f);
  spinner.AddComponent<engine::physics::PhysicsBody>();
  auto* rotator = spinner.AddComponent<Miscellaneous::Rotator>();
  rotator->currRotSpeedY = 90;

  // From a height of 3 the ball is still falling after 0.2 s; the 3 s that follow leave ample time
  // to land.
  engine.RunFor(0.2);
  EXPECT_GT(std::abs(spinner.transform().localRotation().y), 0.01f) << "it spins while it falls";
  engine.RunFor(3);
  EXPECT_EQ(rotator->currRotSpeedX, 0);
  EXPECT_EQ(rotator->currRotSpeedY, 0) << "landing on the ground stopped it";
  // Zero speeds alone would not show that the object has stopped turning, so the rotation is
  // compared across another half second.
  const engine::Quaternion landed = spinner.transform().localRotation();
  engine.RunFor(0.5);
  EXPECT_FLOAT_EQ(spinner.transform().localRotation().y, landed.y) << "for good";
}

TEST(ReplayButtonTest, LoadsTheFullInterfaceScene) {
  const std::filesystem::path content = std::filesystem::path(::testing::TempDir()) / "replay_content";
  std::filesystem::create_directories(content / "Scenes");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the engine reads them. Leftovers from an earlier run are overwritten.
  std::ofstream(content / "Scenes/BuildList.json") << R"({ "scenes": ["Start", "UIFullScene"] })";
  std::ofstream(content / "Scenes/Start.json") << R"({ "objects": [] })";
  std::ofstream(content / "Scenes/UIFullScene.json") << R"({ "objects": [ { "name": "Full" } ] })";
  engine::ApplicationSettings settings;
  // The path is set before the engine is constructed from these settings, as it tells the engine
  // where its scenes are.
  settings.contentPath = content.string();
  engine::Engine engine(settings);
  SceneObject::Create("Replay").AddComponent<ReplayButton>()->Replay();
  // Replay() only has to request the scene; these frames give the load time to finish.
  engine.RunFor(0.2);
  EXPECT_EQ(engine::Scenes::GetActiveScene().name(), "UIFullScene");
  EXPECT_TRUE(SceneObject::Find("Full"));
}

}  // namespace
