#pragma once
// CoinManager: flies coin images from where coins were won to the coin counter, the level's or the
// hub's. The images come from a pool made once when the manager is created (maxCoins inactive
// copies of the template, under the manager's object) and go back to it when they land.
//
//   CoinManager::Instance()->AddCoins(shotPoint, 10, CoinManager::MoneyImage::coin);
//   CoinManager::Instance()->AddCoinsHouse(10, CoinManager::MoneyImage::coin);
//
// A request flies at most the images the pool holds at that moment; the rest are dropped, not
// queued. Flights run on unscaled time, so they go on while the game is paused or slowed; each
// landing is a success haptic (when vibration is on). Main thread only.

#include <deque>
#include <string>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/base/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Ease.h"

class CoinManager : public Utilities::SingletonBehaviour<CoinManager> {
 public:
  enum class MoneyImage { coin = 0, none = 1 };

  static void DeclareFields(engine::FieldList<CoinManager>& fields);

  // The level flight from the world point `from` to targetCoin.
  void AddCoins(engine::Vector3 from, int amount, MoneyImage value);
  // The same as AddCoins.
  void Animate(engine::Vector3 from, int amount, MoneyImage value) { AddCoins(from, amount, value); }
  // The hub flight from CollectCoinHouse to targetCoinHouse.
  void AddCoinsHouse(int amount, MoneyImage value);
  // The hub flight from `button` to targetCoinHouse.
  void AddCoinsHouseMission(engine::Transform button, int amount, MoneyImage value);

  // Coins landed since the manager was made.
  int Coins() const { return _c; }
  // Images waiting in the pool.
  std::size_t pooledCount() const { return coinsQueue.size(); }

  engine::SceneObject coinTemplate;  // one flying coin image (an Image widget)
  std::string coinImage;             // the coin picture put on it
  engine::Transform targetCoin;
  engine::Transform targetCoinHouse;
  engine::Transform CollectCoinHouse;
  int maxCoins = 10;
  float minAnimDuration = 0.5f;
  float maxAnimDuration = 1.0f;
  engine::tween::Ease easeType = engine::tween::Ease::OutQuad;
  float spread = 0;

 protected:
  void OnCreate() override;

 private:
  enum class Flight { Level, Hub };
  void Fly(engine::Vector3 from, int amount, MoneyImage value, Flight flight);
  void Land(engine::SceneObject image);

  std::deque<engine::SceneObject> coinsQueue;
  engine::Vector3 targetPosition;
  int _c = 0;
};
