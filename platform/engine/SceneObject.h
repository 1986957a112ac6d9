#pragma once
// Scene objects and their transforms, as handles.
//
//   engine::SceneObject gun = engine::SceneObject::Create("Gun");
//   auto* recoil = gun.AddComponent<Recoil>();
//   gun.transform().SetParent(player.transform());
//   engine::SceneObject::Destroy(gun);       // takes effect at the end of the frame
//   if (!gun) { ... }                       // reads as empty from then on
//
// A SceneObject or Transform is a generation-checked id: copy it freely, keep it across frames.
// Every call on a dead handle is harmless: getters give defaults, setters do nothing.
// World poses are cached: a read after nothing moved costs a lookup, a change marks the subtree.
// Any base class or interface works as T in the component lookups; whether a component's type is
// a T is asked once per type and kept (ComponentTraits.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/Math.h"
#include "platform/engine/Transform.h"

namespace engine {

class Component;
class SceneObject;
class Scene;

namespace detail {
// The component list of a live object (empty for a dead one), in the order they were added.
const std::vector<Component*>& ComponentsOf(ObjectId id);
void RegisterComponent(ObjectId owner, Component* component);
// ComponentTraits.h
template <class T, class... Args>
T* NewComponent(Args&&... args);
template <class T>
bool IsA(const Component& component);
template <class T>
T* AsA(Component* component);
}  // namespace detail

class SceneObject {
 public:
  SceneObject() = default;
  explicit SceneObject(ObjectId id) : id_(id) {}

  // A new active object at the origin, a root of the active scene.
  static SceneObject Create(std::string name = "New Scene Object");
  // Destruction happens at the end of the frame (its components and children with it); the
  // handle reads as empty from then on. DestroyNow is for loaders and tests.
  // A child that an OnDestroyed handler of the dying hierarchy moves under a parent that is not
  // being destroyed (or to a scene root) survives, its components enabled again where they may be.
  static void Destroy(SceneObject object);
  // Destroy() at the end of the first frame whose game time has reached now + `delaySeconds`
  // (0 or less: this frame). The wait stands still while the time scale is 0; an earlier
  // Destroy or a second, sooner delay wins.
  static void Destroy(SceneObject object, double delaySeconds);
  static void Destroy(Component* component);
  static void DestroyNow(SceneObject object);
  static void DestroyNow(Component* component);
  // The first active object with this name / tag in the loaded scenes.
  static SceneObject Find(std::string_view name);
  static SceneObject FindByTag(std::string_view tag);
  static std::vector<SceneObject> FindAllByTag(std::string_view tag);

  explicit operator bool() const;
  friend bool operator==(SceneObject a, SceneObject b) = default;
  ObjectId id() const { return id_; }
  // True between Destroy() and the end of the frame.
  bool isDestroying() const;

  const std::string& name() const;
  void setName(std::string name);
  const std::string& tag() const;
  void setTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return this->tag() == tag; }
  int layer() const;
  void setLayer(int layer);  // 0..31
  bool activeSelf() const;
  bool activeInHierarchy() const;
  void SetActive(bool active);
  Transform transform() const { return Transform(id_); }
  Scene scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* FindComponent() const;
  template <class T>
  std::vector<T*> FindComponents() const;
  // Self first, then children depth first. Inactive objects only when asked.
  template <class T>
  T* FindComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponentsInChildren(bool includeInactive = false) const;
  // Self first, then each parent up to the root.
  template <class T>
  T* FindComponentInParent(bool includeInactive = false) const;

 private:
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

  ObjectId id_;
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  if (!*this) return nullptr;
  T* component = detail::NewComponent<T>(std::forward<Args>(args)...);
  detail::RegisterComponent(id_, component);  // takes ownership; runs OnCreate/OnEnabled when active
  return component;
}

template <class T>
T* SceneObject::FindComponent() const {
  for (Component* component : detail::ComponentsOf(id_)) {
    if (detail::IsA<T>(*component)) return detail::AsA<T>(component);
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindComponents() const {
  std::vector<T*> found;
  for (Component* component : detail::ComponentsOf(id_)) {
    if (detail::IsA<T>(*component)) found.push_back(detail::AsA<T>(component));
  }
  return found;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (Component* component : detail::ComponentsOf(id_)) {
    if (detail::IsA<T>(*component)) {
      found.push_back(detail::AsA<T>(component));
      if (firstOnly) return;
    }
  }
  Transform self = transform();
  for (int i = 0, n = self.childCount(); i < n; ++i) {
    self.GetChild(i).sceneObject().CollectInChildren(found, includeInactive, firstOnly);
    if (firstOnly && !found.empty()) return;
  }
}

template <class T>
T* SceneObject::FindComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> SceneObject::FindComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

template <class T>
T* SceneObject::FindComponentInParent(bool includeInactive) const {
  for (Transform at = transform(); at; at = at.parent()) {
    SceneObject object = at.sceneObject();
    if (!includeInactive && !object.activeInHierarchy()) continue;
    if (T* typed = object.FindComponent<T>()) return typed;
  }
  return nullptr;
}

}  // namespace engine
