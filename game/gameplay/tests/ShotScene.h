#pragma once
// A scene for the shot's tests: the screens a shot writes to, a current level whose results are
// recorded, boxes to shoot at, bullets, and a zone and a preset that record what they hear.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/camera/AsActionPreset.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Engine.h"
#include "platform/base/Signal.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace shot_testing {

using engine::SceneObject;
using engine::Vector3;

// A hit zone that notes each hit by its object's name.
class RecordingZone : public AsBulletHiter {
 public:
  static void DeclareFields(engine::FieldList<RecordingZone>& fields) { fields.Base<AsBulletHiter>(); }
  std::vector<std::string>* hits = nullptr;
  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override {
    if (hits) hits->push_back(name());
    AsBulletHiter::OnHit(hit, bullet);
  }
};

// A preset that notes the bullet's events ("Shoot", "FirstDetected <zone>", ...).
class RecordingPreset : public AsActionPreset {
 public:
  static void DeclareFields(engine::FieldList<RecordingPreset>& fields) { fields.Base<AsActionPreset>(); }
  std::vector<std::string> events;
  void Shoot(SceneObject bullet) override {
    events.push_back("Shoot");
    AsActionPreset::Shoot(bullet);
  }
  void FirstDetected(AsBullet& bullet, AsBulletHiter& target, Vector3 point) override {
    events.push_back("FirstDetected " + target.name());
    AsActionPreset::FirstDetected(bullet, target, point);
  }
  void TargetDetected(AsBullet& bullet, AsBulletHiter& target, Vector3 point) override {
    events.push_back("TargetDetected " + target.name());
    AsActionPreset::TargetDetected(bullet, target, point);
  }
  void TargetHited(AsBullet& bullet, AsBulletHiter& target, Vector3 point) override {
    events.push_back("TargetHited " + target.name());
    AsActionPreset::TargetHited(bullet, target, point);
  }
  void OnBulletDestroy() override {
    events.push_back("OnBulletDestroy");
    AsActionPreset::OnBulletDestroy();
  }
};

inline constexpr double kFrame = 0.02;
// Bullets fly on a layer that the simulation lets through everything: their hits are the rays'.
inline constexpr int kBulletLayer = 29;

inline void LetBulletsThrough() {
  auto& world = engine::physics::PhysicsWorld::Get();
  for (int layer = 0; layer < engine::physics::kLayerCount; ++layer) world.SetLayersCollide(kBulletLayer, layer, false);
}

class ShotScene : public ::testing::Test {
 protected:
  ShotScene() : engine_(gameplay_testing::ShippedContent()) {
    engine::Time::setFixedDeltaTime(kFrame);
    LetBulletsThrough();
    SceneObject game = SceneObject::Create("Game");
    module_ = game.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"TopBar", "Victory"});
    module_->InitializeModule();
    levels_ = game.AddComponent<Managers::LevelManager>();
    level_ = SceneObject::Create("Level").AddComponent<LevelBehaviour>();
    levels_->CurrentLevel = level_;
    ended_ = level_->Completed().Connect([this](bool success) { outcomes_.push_back(success); });
  }

  // A box collider of `size` at `position`.
  SceneObject Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, const std::string& tag = "") {
    SceneObject object = SceneObject::Create(name);
    object.transform().setPosition(position);
    if (!tag.empty()) object.setTag(tag);
    object.AddComponent<engine::physics::BoxShape>()->setSize(size);
    return object;
  }
  RecordingZone* Zone(SceneObject object) {
    auto* zone = object.AddComponent<RecordingZone>();
    zone->hits = &hits_;
    return zone;
  }

  // A bullet at `position` looking along `forward`; it starts at the next frame. `speed` is its
  // MuzzleVelocity.
  AsBullet* Bullet(Vector3 position, Vector3 forward, float speed = 790, bool gravity = false) {
    SceneObject object = SceneObject::Create("Bullet");
    object.setLayer(kBulletLayer);
    object.transform().SetPositionAndRotation(position, engine::Quaternion::LookRotation(forward));
    auto* body = object.AddComponent<engine::physics::PhysicsBody>();
    body->setUsesGravity(gravity);
    auto* bullet = object.AddComponent<AsBullet>();
    bullet->MuzzleVelocity = speed;
    return bullet;
  }

  void Frames(int count, double frame = kFrame) {
    for (int i = 0; i < count; ++i) engine_.RunFrame(frame);
  }

  Models::VictoryModel& Victory() { return *module_->Get<ViewModels::VictoryViewModel>()->Model; }
  ViewModels::TopBarViewModel& TopBar() { return *module_->Get<ViewModels::TopBarViewModel>(); }

  engine::Engine engine_;
  UIModule* module_ = nullptr;
  Managers::LevelManager* levels_ = nullptr;
  LevelBehaviour* level_ = nullptr;
  engine::ScopedConnection ended_;
  std::vector<bool> outcomes_;
  std::vector<std::string> hits_;
};

}  // namespace shot_testing
