#pragma once
// Object files: trees of scene objects written as JSON (level objects under "LevelPrefabs/",
// scenes, screen layouts), and live copies of them or of live objects.
//
//   auto level = engine::BuiltinResources::Load<engine::ObjectFile>("LevelPrefabs/Level_3");
//   engine::SceneObject root = engine::Instantiate(*level, position, rotation, parent);
//   engine::SceneObject twin = engine::Instantiate(enemy);   // a copy of a live object
//
// The format (every member may be left out):
//   { "objects": [                                                    the roots, in order
//       { "name": "Level_3", "id": "level", "tag": "Untagged", "layer": 0, "active": true,
//         "transform": { "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//         "components": [
//           { "type": "LevelBehaviour", "id": "rules", "enabled": true,
//             "fields": { "Boss": "Level_3/Boss", "Config": "Config/Level" } } ],
//         "children": [
//           { "name": "Boss" },
//           { "instance": "Enemies/Grunt", "name": "Guard", "transform": { "position": [4, 0, 2] },
//             "overrides": { "Gun:Weapon": { "Damage": 30 }, "#brain": { "Target": "#level" } },
//             "children": [ { "name": "Hat" } ] } ] } ] }
//
// References. A SceneObject or Transform field names an object; a Ref<T> field a component:
//   "Level_3/Boss"       a name path: a root's name, then a child's name at each step
//   "#rules"             the object or component the file gave that "id"
//   "Level_3/Boss:Mover" the Mover on that object ("#boss:Mover" likewise); without ":Type" a
//                        Ref<T> field takes the one component of the object that is a T
// Ids are strings, local to the file, shared by objects and components. Names with "/" or ":"
// can't be written in a path (give the object an id). Fields holding AssetRef<T> name resources by
// path. The transform is local to the parent; rotation is Euler degrees [x, y, z] or a quaternion
// [x, y, z, w].
//
// Instances. An object with "instance" is the first and only root of that object file (a resource
// path) with its whole tree, nested instances included. Its own "name", "tag", "layer", "active"
// and "transform" members (each transform member alone) replace the file's; "children" are added
// below its root; "overrides" sets field values of components inside it, each named by a reference
// taken from the instance's root: a path below it (":Text" is the root's Text, "Label:Text" its
// child's) or an id the instanced file gave. References inside the instance stay inside it; the
// outer file reaches into the instance by paths through it (ids stay private to their file), and
// references in override values are the outer file's. An instance cycle is an Error.
//
// Component types are looked up by name in ComponentTypes, and their fields come from their field
// tables:
//
//   class Spinner : public engine::Component {
//    public:
//     float speed = 90;
//     engine::Transform axle;
//     static void DeclareFields(engine::FieldList<Spinner>& fields) {
//       fields.Add("Speed", &Spinner::speed).Add("Axle", &Spinner::axle);
//     }
//   };
//   types.Component<Spinner>();   // one line in its library's RegisterTypes (LibraryTypes.h)
//
// Loading checks the whole file. Malformed JSON, an unknown component type, a value of the wrong
// type, an id used twice, a reference that names nothing, something of the wrong kind or more than
// one thing, and an instance that can't be made are Errors naming the file and the place, and the
// file reads as none. An unknown member or field or a layer out of range is a Warning, and that
// value is skipped.
//
// Instantiating builds the copy inside a construction batch (Engine::BeginConstruction): objects,
// components and every field value first, then OnCreate and OnEnabled for all of it in file order.
// References inside the copy point into the copy. Copying a live object copies its registered
// components with their declared fields (others are left out with a Warning); references to objects
// inside the copied tree point into the copy, references to anything else stay as they were.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class ObjectFile final : public Asset {
 public:
  // The file in `document`; none when it doesn't hold. What is wrong is logged under `label`, the
  // name of the file ("Resources/LevelPrefabs/Level_3.json"), which log lines of copies use too.
  static std::shared_ptr<ObjectFile> Read(const Json& document, std::string label);
  // A file of the tree under `root` as it stands now, for copying it.
  static std::shared_ptr<ObjectFile> Capture(SceneObject root);

  std::size_t objectCount() const { return objects_.size(); }
  std::size_t rootCount() const { return roots_.size(); }
  // Who the file is, for log lines: its file name, or what it copies.
  const std::string& label() const { return label_; }

 private:
  friend struct ObjectFileAccess;

  // What a reference names, found when the file was read.
  struct Target {
    int object = -1;     // index in objects_; -1: a live object outside the file (copies of live trees)
    int component = -1;  // index in that object's components; -1: the object itself
    ObjectId liveObject;
    ComponentId liveComponent;
  };
  struct FieldValue {
    const Field* field = nullptr;
    Json value;
    std::vector<std::pair<std::string, Target>> targets;  // each reference in `value`, by what it says
  };
  struct ComponentRecord {
    const RegisteredType<Component>* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> values;
  };
  struct ObjectRecord {
    std::string name = "SceneObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int parent = -1;   // index in objects_
    int end = 0;       // one past the last object of this one's subtree
    std::vector<ComponentRecord> components;
  };

  std::vector<ObjectRecord> objects_;  // depth first, parents before children
  std::vector<int> roots_;
  std::unordered_map<std::string, Target> ids_;  // the file's own ids
  std::vector<Target> captures_;                 // references of a copy of a live tree
  std::string label_;
};

// The file's first root (a level's one object) with its tree: under `parent` at the file's local
// pose, or a root of the active scene.
SceneObject Instantiate(const ObjectFile& file, Transform parent = {});
// The same at a world position and rotation.
SceneObject Instantiate(const ObjectFile& file, Vector3 position, Quaternion rotation, Transform parent = {});
// Every root of the file, as roots of `scene` (scene loading).
std::vector<SceneObject> InstantiateAll(const ObjectFile& file, Scene scene);
// A copy of a live object and its tree: at the original's world pose as a root of the active scene,
// or under `parent` at the original's local pose.
SceneObject Instantiate(SceneObject original, Transform parent = {});
SceneObject Instantiate(SceneObject original, Vector3 position, Quaternion rotation, Transform parent = {});

}  // namespace engine
