/*
 * Pays the player when a bullet hits the chest, then opens it and updates the coin display. The
 * stored total is raised first, because the top bar is given that total afterwards.
 */
#include "game/gameplay/zones/Hit_Chest.h"

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/CoinManager.h"
#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/physics/CollisionShape.h"

void Hit_Chest::OnCreate() {
  // The base class's own setup runs before the animator is looked up.
  AsBulletHiter::OnCreate();
  chestAnim = engine::Ref<engine::anim::Animator>(FindComponent<engine::anim::Animator>());
}

void Hit_Chest::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  Models::PlayerData::SetCoin(Models::PlayerData::Coin() + kCoins);
  if (engine::anim::Animator* animator = chestAnim.get()) animator->Play(kOpenState);
  // With its box off the chest stops being a target; nothing else here remembers that it has paid,
  // and another hit would pay again.
  if (auto* box = FindComponent<engine::physics::BoxShape>()) box->setEnabled(false);
  UIModule* module = UIModule::Instance();
  if (auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr) {
    topBar->Model->Money.Value(Models::PlayerData::Coin());
  }
  if (CoinManager* coins = CoinManager::Instance()) coins->AddCoinsHouse(kFlyingCoins, CoinManager::MoneyImage::coin);
  bullet.isHited = true;
  AsBulletHiter::OnHit(hit, bullet);
  // The outline goes once the chest is opened.
  if (OutlineRen* outline = sceneObject().FindComponentInChildren<OutlineRen>()) outline->RemoveOutlineMaterials();
}
