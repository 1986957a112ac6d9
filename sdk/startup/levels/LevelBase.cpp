#include "sdk/startup/levels/LevelBase.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Scenes.h"
#include "platform/async/Task.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/startup/levels/LevelUtility.h"

namespace QuillmoorGames::GameUtilities {
namespace {

constexpr double kPollSeconds = 0.1;

struct SceneLevelProgress {
  std::function<void(float)> loading;
  std::function<void(float)> unloading;
};

SceneLevelProgress& Progress() { return Toskel::ClassState<SceneLevelProgress>::Get(); }

TemplateLevelBase* CurrentTemplateLevel() {
  return dynamic_cast<TemplateLevelBase*>(LevelUtility::CurrentLevel().get());
}

// The delay between polls, or false when the routine host is gone (the poll then ends quietly).
engine::Task<bool> WaitForNextPoll() {
  Toskel::Managers::CoroutineManager* host = Toskel::Managers::CoroutineManager::Instance();
  if (!host) co_return false;
  engine::Task<void> delay = engine::Delay(kPollSeconds, host->destroyCancellationToken());
  try {
    co_await delay;
  } catch (const engine::OperationCanceled&) {
    co_return false;
  }
  co_return true;
}

engine::Task<void> PollSceneLoad(SceneLevelBase* level, engine::SceneLoadOperation load) {
  while (true) {
    if (load.isDone()) {
      if (load.failed()) {
        LevelUtility::Logger().ErrorFormat("The level scene {0} could not be loaded: {1}", level->_sceneIndex,
                                           load.error());
        LevelUtility::ForgetLevel(*level);
        co_return;
      }
      if (level->_setAsActiveScene) engine::Scenes::SetActiveScene(load.scene());
      if (level->Loaded) level->Loaded();
      co_return;
    }
    if (auto& report = SceneLevelBase::LevelLoadingProgress()) report(load.progress());
    if (load.progress() >= 0.9f) load.setActivationAllowed(true);
    if (!co_await WaitForNextPoll()) co_return;
  }
}

engine::Task<void> PollSceneUnload(SceneLevelBase* level, engine::SceneLoadOperation unload) {
  while (!unload.isDone()) {
    if (auto& report = SceneLevelBase::LevelUnloadingProgress()) report(unload.progress());
    if (!co_await WaitForNextPoll()) co_return;
  }
  if (unload.failed()) {
    LevelUtility::Logger().ErrorFormat("The level scene {0} could not be unloaded: {1}", level->_sceneIndex,
                                       unload.error());
  }
  if (level->UnLoaded) level->UnLoaded();
}

}  // namespace

void LevelBase::Load(LevelCallback onLoaded, LevelCallback onLoading) {
  Loaded = std::move(onLoaded);
  if (onLoading) onLoading();
}

void LevelBase::Unload(LevelCallback unLoaded, LevelCallback unLoading) {
  UnLoaded = std::move(unLoaded);
  if (unLoading) unLoading();
}

// ---- TemplateLevelBase ----

void TemplateLevelBase::Load(LevelCallback onLoaded, LevelCallback onLoading) {
  LevelBase::Load(std::move(onLoaded), std::move(onLoading));
  std::shared_ptr<engine::ObjectFile> file = _levelTemplate.get();
  if (!file) {
    LevelUtility::Logger().ErrorFormat("The level template \"{0}\" could not be loaded.", _levelTemplate.path());
    LevelUtility::ForgetLevel(*this);
    return;
  }
  // The level object's behaviour attaches itself while it is made (LevelBehaviourBase::OnCreate).
  engine::Instantiate(*file);
}

void TemplateLevelBase::Unload(LevelCallback unLoaded, LevelCallback unLoading) {
  LevelBase::Unload(std::move(unLoaded), std::move(unLoading));
  LevelBehaviourBase* behaviour = _behaviour.get();
  if (!behaviour || behaviour->isDestroying()) {
    // Nothing to wait for when the level object is already gone or going without this call having
    // asked; a destroy under way still reports through OnDestroyed.
    if (!behaviour) SetBehaviourBase(nullptr);
    return;
  }
  engine::SceneObject::Destroy(behaviour->sceneObject());
}

void TemplateLevelBase::DeclareFields(engine::FieldList<TemplateLevelBase>& fields) {
  fields.Add("_levelTemplate", &TemplateLevelBase::_levelTemplate);
}

void TemplateLevelBase::SetBehaviourBase(LevelBehaviourBase* behaviour) {
  _behaviour = behaviour;
  if (behaviour) {
    if (Loaded) Loaded();
  } else {
    // Each unload reports once; a later destroy must not replay an earlier unload's callback.
    LevelCallback unloaded = std::exchange(UnLoaded, {});
    if (unloaded) unloaded();
  }
}

// ---- LevelBehaviourBase ----

void LevelBehaviourBase::OnCreate() {
  // Only the object of the load under way attaches: a copy made later of a level object is not the level.
  TemplateLevelBase* level = CurrentTemplateLevel();
  if (level && !level->BehaviourBase()) level->SetBehaviourBase(this);
  Initialize();
}

void LevelBehaviourBase::OnDestroyed() {
  Dispose();
  TemplateLevelBase* level = CurrentTemplateLevel();
  if (!level || level->BehaviourBase() != this) return;
  if (level->UnLoaded) {
    level->SetBehaviourBase(nullptr);
  } else {
    // Destroyed by something other than the unload: the level is gone all the same, and it stops
    // being current; kept current, it would refuse every later LoadLevel with nothing to unload.
    LevelUtility::Logger().Warn("The level object was destroyed without UnloadCurrentLevel; the level is unloaded.");
    std::shared_ptr<LevelBase> keepAlive = LevelUtility::CurrentLevel();
    level->SetBehaviourBase(nullptr);
    LevelUtility::ForgetLevel(*level);
  }
}

// ---- SceneLevelBase ----

std::function<void(float)>& SceneLevelBase::LevelLoadingProgress() { return Progress().loading; }
std::function<void(float)>& SceneLevelBase::LevelUnloadingProgress() { return Progress().unloading; }

void SceneLevelBase::DeclareFields(engine::FieldList<SceneLevelBase>& fields) {
  fields.Add("_sceneIndex", &SceneLevelBase::_sceneIndex).Add("_setAsActiveScene", &SceneLevelBase::_setAsActiveScene);
}

void SceneLevelBase::Load(LevelCallback onLoaded, LevelCallback onLoading) {
  LevelBase::Load(std::move(onLoaded), std::move(onLoading));
  engine::SceneLoadOperation load = engine::Scenes::LoadSceneInBackground(_sceneIndex, engine::SceneLoadMode::Additive);
  load.setActivationAllowed(false);
  PollSceneLoad(this, std::move(load));
}

void SceneLevelBase::Unload(LevelCallback unLoaded, LevelCallback unLoading) {
  LevelBase::Unload(std::move(unLoaded), std::move(unLoading));
  PollSceneUnload(this, engine::Scenes::UnloadSceneInBackground(engine::Scenes::GetSceneByBuildIndex(_sceneIndex)));
}

}  // namespace QuillmoorGames::GameUtilities
