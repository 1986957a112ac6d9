/*
 * Checks how the object pool makes, hands out and takes back copies of template objects. A pool
 * fills itself from its settings when it wakes, Spawn then prefers a free copy and makes a new one
 * when there is none, and Recycle switches a copy off and parks it under the pool. InstancesOf
 * lists a template's copies whether free or in use, which is how the tests tell reuse from growth.
 * The last test builds the same component from scene JSON instead of code.
 */
#include "game/foundation/ObjectPool.h"

#include <gtest/gtest.h>

#include "game/foundation/ObjectPoolExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using Utilities::ObjectPool;
using Utilities::ObjectPoolExtensions;

// The engine is declared first, so it exists before the two templates are created and until after
// their handles are gone.
class ObjectPoolTest : public ::testing::Test {
 protected:
  // A pool made with `settings` filled in before it wakes, as a scene file does.
  ObjectPool* MakePool(std::vector<Utilities::PoolSettings> settings) {
    // Between these two calls the component is added but does not wake. Without them it would wake
    // with an empty list and pre-create nothing.
    engine_.BeginConstruction();
    ObjectPool* pool = SceneObject::Create("Pool").AddComponent<ObjectPool>();
    pool->_pool = std::move(settings);
    engine_.EndConstruction();
    return pool;
  }

  engine::Engine engine_;
  SceneObject bullet_ = SceneObject::Create("Bullet");
  SceneObject shell_ = SceneObject::Create("Shell");
};

TEST_F(ObjectPoolTest, PreCreatesInactiveCopiesUnderThePoolAndLogsATemplateListedTwice) {
  engine::LogCapture capture;
  // The first entry for a template wins: the bullet gets 2 copies, not 3 or 5, and the repeated
  // entry costs one error.
  ObjectPool* pool = MakePool({{bullet_, 2}, {shell_, 1}, {bullet_, 3}});
  EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(capture.ContainsFragment("'Bullet' listed twice"));

  const std::vector<SceneObject> bullets = pool->InstancesOf(bullet_);
  ASSERT_EQ(bullets.size(), 2u);
  EXPECT_EQ(pool->InstancesOf(shell_).size(), 1u);
  for (SceneObject copy : bullets) {
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.transform().parent(), pool->transform());
  }
  EXPECT_EQ(ObjectPool::Instance(), pool);
}

TEST_F(ObjectPoolTest, SpawnReusesFreeCopiesAndGrowsWhenAllAreInUse) {
  // The pool has no settings, so it has to make copies for a template it was never told about.
  ObjectPool* pool = MakePool({});
  SceneObject holder = SceneObject::Create("Holder");
  const Vector3 at{1, 2, 3};

  SceneObject first = pool->Spawn(bullet_, at, Quaternion::identity(), holder.transform());
  ASSERT_TRUE(first);
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(first.transform().parent(), holder.transform());
  EXPECT_NE(first, bullet_);

  SceneObject second = pool->Spawn(bullet_, at, Quaternion::identity(), {});
  EXPECT_NE(second, first);  // the first is still in use
  // Counts the copy in use as well as the new one; a pool that forgot copies it had handed out
  // would show fewer.
  EXPECT_EQ(pool->InstancesOf(bullet_).size(), 2u);

  pool->Recycle(first);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(first.transform().parent(), pool->transform());

  const Vector3 elsewhere{-4, 0, 9};
  // Only the first copy is free, so it must come back, with position and parent set anew because
  // Recycle had moved it under the pool. The count stays at 2, which shows that nothing new was
  // made.
  SceneObject reused = pool->Spawn(bullet_, elsewhere, Quaternion::Euler({0, 90, 0}), holder.transform());
  EXPECT_EQ(reused, first);
  EXPECT_TRUE(reused.activeSelf());
  EXPECT_EQ(reused.transform().parent(), holder.transform());
  EXPECT_FLOAT_EQ(reused.transform().position().x, elsewhere.x);
  EXPECT_FLOAT_EQ(reused.transform().position().z, elsewhere.z);
  EXPECT_EQ(pool->InstancesOf(bullet_).size(), 2u);
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreDroppedAndNeverHandedOut) {
  ObjectPool* pool = MakePool({{bullet_, 1}});
  SceneObject precreated = pool->InstancesOf(bullet_).at(0);
  SceneObject::Destroy(precreated);
  // Lets a frame pass so that the destruction has taken effect before the pool is asked again.
  engine_.RunFrame(1.0 / 60);

  SceneObject spawned = pool->Spawn(bullet_, {}, Quaternion::identity(), {});
  EXPECT_TRUE(spawned);
  EXPECT_NE(spawned, precreated);
  // The destroyed copy has left the list altogether: the new one is its only entry.
  EXPECT_EQ(pool->InstancesOf(bullet_), std::vector<SceneObject>{spawned});
}

TEST_F(ObjectPoolTest, RecycleOfMissingOrUnknownObjects) {
  ObjectPool* pool = MakePool({});
  {
    engine::LogCapture capture;
    pool->Recycle(SceneObject{});
    // Compares the full list with the exact text, so an empty handle must cause one error and no
    // more, and the message's spelling counts.
    EXPECT_EQ(capture.messages(engine::LogType::Error), std::vector<std::string>{"<OBJECTPOOL> <RECYLE> Gameobject NULL"});
  }
  // An object the pool did not make is parked, but never handed out for a template.
  SceneObject stranger = SceneObject::Create("Stranger");
  pool->Recycle(stranger);
  EXPECT_FALSE(stranger.activeSelf());
  EXPECT_EQ(stranger.transform().parent(), pool->transform());
  // The stranger now looks like a free copy, inactive and under the pool, yet Spawn must make a
  // new bullet instead of taking it.
  SceneObject spawned = pool->Spawn(bullet_, {}, Quaternion::identity(), {});
  EXPECT_NE(spawned, stranger);
}

TEST_F(ObjectPoolTest, ExtensionsForwardToTheInstanceAndDisposeWaitsGameTime) {
  bullet_.transform().setPosition({5, 0, 0});
  // The extensions forward to the current instance, so the pool has to exist before the first call
  // to them.
  ObjectPool* pool = MakePool({});
  // With no position given, the copy appears where the template stands, at x = 5.
  SceneObject spawned = ObjectPoolExtensions::Spawn(bullet_);
  EXPECT_FLOAT_EQ(spawned.transform().position().x, 5);
  EXPECT_EQ(pool->InstancesOf(bullet_).size(), 1u);

  // Dispose is a routine that does nothing until it is started; it recycles the copy after its
  // delay.
  pool->StartRoutine(pool->Dispose(spawned, 1.0f));
  // With the scale at 0, two seconds of frames add no game time, so the one-second delay has not
  // begun to run down. At scale 1 another 1.1 seconds takes it just past its end.
  engine_.time().timeScale = 0;
  engine_.RunFor(2.0);
  EXPECT_TRUE(spawned.activeSelf());  // game time stood still
  engine_.time().timeScale = 1;
  engine_.RunFor(1.1);
  EXPECT_FALSE(spawned.activeSelf());
}

}  // namespace

namespace {

TEST(ObjectPoolFileTest, APoolInASceneFilePreCreatesItsTemplates) {
  engine::Engine engine;
  const engine::Json document = engine::Json::parse(R"({ "objects": [
    { "name": "Bullet", "active": false },
    { "name": "Pool", "components": [
      { "type": "ObjectPool", "fields": { "_pool": [ { "Template": "Bullet", "Size": 3 } ] } } ] } ] })");
  std::shared_ptr<engine::ObjectFile> file = engine::ObjectFile::Read(document, "Pool.json");
  ASSERT_TRUE(file);
  // The roots come back in document order, the bullet at 0 and the pool at 1. The pool's
  // "Template" names its sibling, so the copies must be listed under that very object.
  const std::vector<SceneObject> roots = engine::InstantiateAll(*file, engine.activeScene());
  ASSERT_EQ(roots.size(), 2u);
  ObjectPool* pool = roots[1].FindComponent<ObjectPool>();
  ASSERT_NE(pool, nullptr);
  const std::vector<SceneObject> bullets = pool->InstancesOf(roots[0]);
  ASSERT_EQ(bullets.size(), 3u);
  for (const SceneObject& bullet : bullets) EXPECT_EQ(bullet.transform().parent(), pool->transform());
}

}  // namespace
