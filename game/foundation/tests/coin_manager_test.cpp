/*
 * Flies coins from a CoinManager's pool to a counter and checks how many fly, where they land and
 * what the landing does. The fixture builds the manager with a template coin and two counters at
 * different positions, so a coin's final position tells which target it had. Pooled coins are
 * children of the manager and are active only in flight, which is how the helpers find them. Tests
 * request coins, then run the engine past the longest flight time before reading totals.
 */
#include "game/foundation/services/CoinManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/os/Phone.h"
#include "platform/ui/Graphic.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Shares one setup between the tests: flights last 0.4 to 0.8 s and spread up to 30 sideways.
class CoinManagerTest : public ::testing::Test {
 protected:
  void FlyTenWithFourPooled(bool vibration);

  CoinManager* MakeManager(int pooled) {
    // The template starts with a picture of its own, so a coin showing Sprites/Coin must have been
    // given it by a request.
    coin_.AddComponent<engine::ui::Image>()->setSprite("Sprites/Blank");
    counter_.transform().setPosition({100, 200, 0});
    house_.transform().setPosition({-50, 300, 0});
    // The fields are set between BeginConstruction and EndConstruction because the pool is already
    // filled when this method returns; it has to be built from these values, not from the
    // defaults.
    engine_.BeginConstruction();
    CoinManager* manager = SceneObject::Create("Coins").AddComponent<CoinManager>();
    manager->coinTemplate = coin_;
    manager->coinImage = "Sprites/Coin";
    manager->targetCoin = counter_.transform();
    manager->targetCoinHouse = house_.transform();
    manager->CollectCoinHouse = collect_.transform();
    manager->maxCoins = pooled;
    manager->minAnimDuration = 0.4f;
    manager->maxAnimDuration = 0.8f;
    manager->spread = 30;
    engine_.EndConstruction();
    return manager;
  }

  static std::vector<SceneObject> Children(CoinManager* manager) {
    std::vector<SceneObject> children;
    const engine::Transform parent = manager->transform();
    for (int i = 0; i < parent.childCount(); ++i) children.push_back(parent.GetChild(i).sceneObject());
    return children;
  }
  // Keeps child order, which lets a test tell a reused coin from one that has not flown yet.
  static std::vector<SceneObject> Flying(CoinManager* manager) {
    std::vector<SceneObject> active;
    for (SceneObject child : Children(manager)) {
      if (child.activeSelf()) active.push_back(child);
    }
    return active;
  }

  // Must stay the first member: members are constructed in declaration order and destroyed in
  // reverse, so the engine exists before the scene objects below are created and outlives their
  // handles.
  engine::Engine engine_;
  SceneObject coin_ = SceneObject::Create("Coin");
  SceneObject counter_ = SceneObject::Create("Counter");
  SceneObject house_ = SceneObject::Create("HouseCounter");
  SceneObject collect_ = SceneObject::Create("Collect");
};

// Ten coins asked for with four pooled, while the game is paused.
void CoinManagerTest::FlyTenWithFourPooled(bool vibration) {
  Models::PlayerData::SetVibrationEnabled(vibration);
  CoinManager* manager = MakeManager(4);
  ASSERT_EQ(manager->pooledCount(), 4u);
  // Stops game time; the flights must still finish, as they run on real time.
  engine_.time().timeScale = 0;

  manager->AddCoins({0, 0, 0}, 10, CoinManager::MoneyImage::coin);
  const std::vector<SceneObject> flying = Flying(manager);
  ASSERT_EQ(flying.size(), 4u) << "the six beyond the pool are dropped";
  EXPECT_EQ(manager->pooledCount(), 0u);
  for (SceneObject coin : flying) {
    EXPECT_EQ(coin.FindComponent<engine::ui::Image>()->sprite(), "Sprites/Coin");
    EXPECT_LE(std::abs(coin.transform().position().x), 30.0f) << "spread sideways only";
    EXPECT_EQ(coin.transform().position().y, 0.0f);
  }

  // 0.3 s is below the shortest flight of 0.4 s, so nothing may have landed; the next 0.6 s bring
  // the total to 0.9 s, beyond the longest flight of 0.8 s.
  engine_.RunFor(0.3);
  EXPECT_EQ(manager->Coins(), 0) << "no flight is shorter than minAnimDuration";
  engine_.RunFor(0.6);
  EXPECT_EQ(manager->Coins(), 4) << "flights land on real time while the game is paused";
  EXPECT_EQ(manager->pooledCount(), 4u);
  EXPECT_TRUE(Flying(manager).empty());
  // Landed coins go back to the pool without being moved, so their last position is still that of
  // the counter.
  for (SceneObject coin : flying) EXPECT_FLOAT_EQ(coin.transform().position().x, 100);
  std::vector<std::string> felt;
  for (const os::HapticEvent& event : os::Phone::Current().haptics()) felt.push_back(event.what);
  EXPECT_EQ(felt, vibration ? std::vector<std::string>(4, "Success") : std::vector<std::string>{});

  manager->AddCoins({0, 0, 0}, 10, CoinManager::MoneyImage::coin);
  EXPECT_EQ(Flying(manager).size(), 4u) << "nothing was queued from the first request; the pool is reused";
}

TEST_F(CoinManagerTest, FliesAtMostThePooledCoinsOnRealTimeWithAHapticPerLanding) { FlyTenWithFourPooled(true); }

TEST_F(CoinManagerTest, LandingsAreSilentWhileVibrationIsOff) { FlyTenWithFourPooled(false); }

TEST_F(CoinManagerTest, HubFlightsGoToTheHubCounterAndNoneKeepsTheLastTarget) {
  CoinManager* manager = MakeManager(2);
  manager->AddCoinsHouse(1, CoinManager::MoneyImage::coin);
  engine_.RunFor(1.0);
  ASSERT_EQ(manager->Coins(), 1);
  // The first child is the coin that flew, as the pool hands out its coins in child order on this
  // first request.
  const SceneObject landed = Children(manager).front();
  EXPECT_FLOAT_EQ(landed.transform().position().x, -50);
  EXPECT_FLOAT_EQ(landed.transform().position().y, 300);

  // Moves the level counter away from the hub counter's height of 300, so a coin sent to the wrong
  // one would end at y 7.
  counter_.transform().setPosition({7, 7, 0});
  SceneObject button = SceneObject::Create("Mission");
  manager->AddCoinsHouseMission(button.transform(), 2, CoinManager::MoneyImage::none);
  const std::vector<SceneObject> flying = Flying(manager);
  ASSERT_EQ(flying.size(), 2u);
  // The first coin still carries the picture from its earlier flight, while the second has never
  // been given one and shows the template's.
  EXPECT_EQ(flying[0].FindComponent<engine::ui::Image>()->sprite(), "Sprites/Coin");
  EXPECT_EQ(flying[1].FindComponent<engine::ui::Image>()->sprite(), "Sprites/Blank") << "none keeps the picture";
  engine_.RunFor(1.0);
  EXPECT_EQ(manager->Coins(), 3);
  for (SceneObject child : Children(manager)) {
    EXPECT_FLOAT_EQ(child.transform().position().y, 300) << "with none the target stays the hub counter";
  }
}

}  // namespace
