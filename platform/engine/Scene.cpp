// Scenes as handles: name, path, build index, loaded state and root objects.

#include "platform/engine/Scene.h"

#include "platform/engine/detail/EngineImpl.h"

namespace engine {

// ---- Scene ----

namespace {
// Looks the id up afresh for each accessor, giving null without an engine or once the scene is
// gone. The accessors then answer with an empty string, -1, false or 0.
SceneData* SceneDataOf(SceneId id) {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->scenes.Find(id) : nullptr;
}
}  // namespace

bool Scene::IsValid() const { return SceneDataOf(id_) != nullptr; }
const std::string& Scene::name() const {
  SceneData* data = SceneDataOf(id_);
  return data ? data->name : EmptyString();
}
const std::string& Scene::path() const {
  SceneData* data = SceneDataOf(id_);
  return data ? data->path : EmptyString();
}
int Scene::buildIndex() const {
  SceneData* data = SceneDataOf(id_);
  return data ? data->buildIndex : -1;
}
bool Scene::isLoaded() const {
  SceneData* data = SceneDataOf(id_);
  // A scene can be valid and still read false here.
  return data && data->loaded;
}
std::vector<SceneObject> Scene::GetRootObjects() const {
  // The handles are copied out, so a caller may create or destroy objects while walking the
  // result.
  std::vector<SceneObject> roots;
  if (SceneData* data = SceneDataOf(id_)) {
    for (ObjectId id : data->roots) roots.emplace_back(id);
  }
  return roots;
}
int Scene::rootCount() const {
  SceneData* data = SceneDataOf(id_);
  return data ? int(data->roots.size()) : 0;
}

}  // namespace engine
