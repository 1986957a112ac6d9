#pragma once
// The two kinds of level a game can hand to LevelUtility: a level that is one scene object made
// from a level object file (TemplateLevelBase), and a level that is a whole scene of the build list
// (SceneLevelBase). Each reports through the callbacks it was given when it has loaded or unloaded.
//
//   auto level = std::make_shared<TemplateLevelBase>(engine::AssetRef<engine::ObjectFile>("LevelPrefabs/Level_3"));
//   LevelUtility::LoadLevel(level, [] { StartPlaying(); });
//
// The root object of a level object file carries a component derived from LevelBehaviourBase; when
// it is made it attaches itself to the level being loaded, and when it is destroyed it detaches.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/BuiltinResources.h"

namespace QuillmoorGames::GameUtilities {

using LevelCallback = std::function<void()>;

class LevelBase {
 public:
  virtual ~LevelBase() = default;

  // The onLoaded of the running load and the unLoaded of the running unload.
  LevelCallback Loaded;
  LevelCallback UnLoaded;

  // The base versions only keep the first callback and call the second at once; they never report.
  virtual void Load(LevelCallback onLoaded, LevelCallback onLoading = {});
  virtual void Unload(LevelCallback unLoaded, LevelCallback unLoading = {});
};

class LevelBehaviourBase;

// A level made of one scene object, copied from a level object file into the active scene.
class TemplateLevelBase : public LevelBase {
 public:
  TemplateLevelBase() = default;
  explicit TemplateLevelBase(engine::AssetRef<engine::ObjectFile> levelTemplate)
      : _levelTemplate(std::move(levelTemplate)) {}

  // Instantiates the template. onLoaded runs inside this call, before the level object's
  // Initialize. A missing template is an Error line, and onLoaded is not called.
  void Load(LevelCallback onLoaded, LevelCallback onLoading = {}) override;
  // Destroys the level object; UnLoaded runs once the engine has destroyed it (end of the frame),
  // after its Dispose. With no live level object UnLoaded runs at once.
  void Unload(LevelCallback unLoaded, LevelCallback unLoading = {}) override;

  // The live level object, or none.
  LevelBehaviourBase* BehaviourBase() const { return _behaviour.get(); }
  // Stores the object; then calls Loaded for a live one, UnLoaded for none (each when set).
  void SetBehaviourBase(LevelBehaviourBase* behaviour);

  // In a level settings asset: { "_levelTemplate": "LevelPrefabs/Level_3" }.
  static void DeclareFields(engine::FieldList<TemplateLevelBase>& fields);

  engine::AssetRef<engine::ObjectFile> _levelTemplate;

 private:
  engine::Ref<LevelBehaviourBase> _behaviour;
};

// A level that is a whole scene of the build list, loaded next to the open scenes.
class SceneLevelBase : public LevelBase {
 public:
  SceneLevelBase() = default;
  SceneLevelBase(int sceneIndex, bool setAsActiveScene) : _sceneIndex(sceneIndex), _setAsActiveScene(setAsActiveScene) {}

  // Progress (0 to 1) of a running scene load or unload, reported at every poll (every 100 ms of
  // real time). Class-level; reset with the process state.
  static std::function<void(float)>& LevelLoadingProgress();
  static std::function<void(float)>& LevelUnloadingProgress();

  // Loads the scene in the background with activation held until progress reaches 0.9; Loaded
  // runs once it is loaded (after it became the active scene, when asked). A load that fails is an
  // Error line and calls nothing. When the routine host (CoroutineManager) goes, the poll ends
  // quietly and the level stays current.
  void Load(LevelCallback onLoaded, LevelCallback onLoading = {}) override;
  // Unloads the scene with its objects, then runs UnLoaded. A scene that is not loaded any more is
  // an Error line, and UnLoaded runs all the same: there is nothing left of the level.
  void Unload(LevelCallback unLoaded, LevelCallback unLoading = {}) override;

  // In a level settings asset: { "_sceneIndex": 2, "_setAsActiveScene": true }.
  static void DeclareFields(engine::FieldList<SceneLevelBase>& fields);

  int _sceneIndex = 0;
  bool _setAsActiveScene = false;
};

// The component base of a level object's root. Initialize runs when the object has attached itself
// to the level being loaded, Dispose when it is destroyed; both are empty here.
class LevelBehaviourBase : public engine::Component {
 public:
  virtual void Initialize() {}
  virtual void Dispose() {}

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace QuillmoorGames::GameUtilities
