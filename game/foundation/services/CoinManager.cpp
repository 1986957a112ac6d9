/*
 * Moves pooled images across the screen with tweens and takes them back on landing. The public
 * calls differ in start point and flight kind, and all pass through Fly, which takes images from
 * the front of coinsQueue; Land puts them at the back. The queue must be filled by OnCreate first,
 * and without a template it stays empty and requests fly nothing. targetPosition is shared between
 * requests and outlives each of them.
 */
#include "game/foundation/services/CoinManager.h"

#include "game/foundation/services/VibrationManager.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"

void CoinManager::DeclareFields(engine::FieldList<CoinManager>& fields) {
  fields.Add("coinTemplate", &CoinManager::coinTemplate)
      .Add("coinImage", &CoinManager::coinImage)
      .Add("targetCoin", &CoinManager::targetCoin)
      .Add("targetCoinHouse", &CoinManager::targetCoinHouse)
      .Add("CollectCoinHouse", &CoinManager::CollectCoinHouse)
      .Add("maxCoins", &CoinManager::maxCoins)
      .Add("minAnimDuration", &CoinManager::minAnimDuration)
      .Add("maxAnimDuration", &CoinManager::maxAnimDuration)
      .Add("easeType", &CoinManager::easeType)
      .Add("spread", &CoinManager::spread);
}

void CoinManager::OnCreate() {
  // Gives flights that don't set a target of their own a destination from the start.
  if (targetCoin) targetPosition = targetCoin.position();
  if (!coinTemplate) return;
  for (int i = 0; i < maxCoins; ++i) {
    engine::SceneObject image = engine::Instantiate(coinTemplate, transform());
    image.SetActive(false);
    coinsQueue.push_back(image);
  }
}

void CoinManager::AddCoins(engine::Vector3 from, int amount, MoneyImage value) {
  Fly(from, amount, value, Flight::Level);
}

void CoinManager::AddCoinsHouse(int amount, MoneyImage value) {
  Fly(CollectCoinHouse ? CollectCoinHouse.position() : engine::Vector3{}, amount, value, Flight::Hub);
}

void CoinManager::AddCoinsHouseMission(engine::Transform button, int amount, MoneyImage value) {
  Fly(button ? button.position() : engine::Vector3{}, amount, value, Flight::Hub);
}

void CoinManager::Fly(engine::Vector3 from, int amount, MoneyImage value, Flight flight) {
  engine::RandomNumbers& random = engine::RandomNumbers::Get();
  for (int round = 0; round < amount; ++round) {
    // Images destroyed by someone else never come back; they are passed over.
    while (!coinsQueue.empty() && !coinsQueue.front()) coinsQueue.pop_front();
    // Once the pool is empty the remaining rounds do nothing: with 10 images and an amount of 15,
    // 10 fly. A zero or negative amount runs no round.
    if (coinsQueue.empty()) continue;
    engine::SceneObject image = coinsQueue.front();
    coinsQueue.pop_front();

    // For none, the image keeps its current picture and flies to the targetPosition left by
    // OnCreate or by the latest coin flight, even one of the other flight kind.
    if (value == MoneyImage::coin) {
      if (auto* picture = image.FindComponent<engine::ui::Image>()) picture->setSprite(coinImage);
      const engine::Transform target = flight == Flight::Level ? targetCoin : targetCoinHouse;
      if (target) targetPosition = target.position();
    }
    // The scatter is along x alone: a spread of 2 starts images between from.x - 2 and from.x + 2.
    image.transform().setPosition(from + engine::Vector3{random.FloatBetween(-spread, spread), 0, 0});
    image.SetActive(true);

    const float duration = random.FloatBetween(minAnimDuration, maxAnimDuration);
    engine::tween::Tween move = engine::tween::Move(image.transform(), targetPosition, duration).SetUnscaledTime();
    if (flight == Flight::Level) move.SetEase(easeType);
    // The callback uses this, so it goes through the manager's lifetime guard. The image is
    // captured by value because the local ends with the round.
    move.OnComplete(lifetime().Guard([this, image] { Land(image); }));
  }
}

void CoinManager::Land(engine::SceneObject image) {
  // An image destroyed in flight is neither pooled nor counted, and gives no haptic.
  if (!image) return;
  image.SetActive(false);
  coinsQueue.push_back(image);
  Managers::VibrationManager::Vibrate(os::HapticPattern::Success);
  ++_c;
}
