#pragma once
// The base of everything that lives on a scene object and is called by the frame loop.
//
// Callback order (the frame loop in Engine.cpp runs them; tests/callback_order_test.cpp pins it):
//   OnCreate     when added to an object that is active in the hierarchy, else when it first becomes so
//                (also for a disabled component)
//   OnEnabled    after OnCreate, and whenever the component or its object becomes enabled and active
//   OnStart      once, before the component's first OnFixedStep or OnUpdate: at the start of the frame
//                after it was enabled, or before OnUpdate when it was enabled during the fixed steps
//   OnFixedStep  once per fixed step, OnUpdate once per frame, OnAfterUpdate after OnUpdate and routines,
//                OnGuiPass (the immediate-mode GUI pass, GuiStyle.h) after every OnAfterUpdate;
//                each only for types that override it, lower kExecutionOrder first (ComponentTraits.h)
//   OnDisabled   when the component or its object stops being enabled and active, or before OnDestroyed
//   OnDestroyed  at the end of the frame of the Destroy() call, if the component was ever created;
//                lifetime() has ended just before (its token canceled, its guards quiet)
//   OnAppPause / OnAppFocus / OnAppQuit  on every enabled component of an
//                active object when the application says so
// Only enabled components of objects active in the hierarchy receive OnStart, the steps and the
// application callbacks. A component destroyed during a frame gets no further step in that frame.
// An exception that escapes a callback is logged with the component's type and object name, and
// the frame goes on.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class Engine;
struct ComponentTraits;
namespace detail {
struct ComponentTraitsAccess;
}

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  ComponentId id() const { return id_; }
  SceneObject sceneObject() const { return SceneObject(owner_); }
  Transform transform() const { return Transform(owner_); }
  const std::string& name() const { return sceneObject().name(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroying() const { return destroying_; }

  template <class T>
  T* FindComponent() const { return sceneObject().FindComponent<T>(); }

  // Runs `routine` now up to its first wait, then across frames until it ends, it is stopped, this
  // component is destroyed or its object is deactivated. An inactive host starts nothing (an error
  // line says so) and gives an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& routine);
  void StopAllRoutines();

  // Ends just before OnDestroyed (also for a component never created). Callbacks that may come
  // after the component is gone take lifetime().Guard(...), its task coroutines lifetime().token().
  const Lifetime& lifetime() const { return lifetime_; }

  // What the frame loop knows of the type (ComponentTraits.h); null for a component made some
  // other way than AddComponent or the type registry, which is then called in every step.
  const ComponentTraits* traits() const { return traits_; }

  // The type's readable name ("Recoil", "game::Gun"), for log lines.
  std::string typeName() const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnFixedStep() {}
  virtual void OnUpdate() {}
  virtual void OnAfterUpdate() {}
  virtual void OnGuiPass() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class Engine;
  friend class SceneObject;
  friend struct detail::ComponentTraitsAccess;

  ComponentId id_;
  ObjectId owner_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool onEnabledCalled_ = false;  // between OnEnabled and OnDisabled
  bool destroying_ = false;
  bool startQueued_ = false;
  std::vector<RoutineId> routines_;  // started on this host and not yet ended
  Lifetime lifetime_;
  const ComponentTraits* traits_ = nullptr;
  std::uint64_t sequence_ = 0;  // creation order in its engine
};

// A handle to a component of type T that reads as empty once the component is destroyed (and in
// another engine than its own). It keeps the T* it was made from, so a read is a generation check
// and no cast.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT: a pointer in hand becomes a handle to keep
  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ComponentId id() const { return id_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  void reset() {
    id_ = {};
    component_ = nullptr;
  }

 private:
  ComponentId id_;
  T* component_ = nullptr;  // the object id_ named when made; read only while id_ is alive
};

namespace detail {
Component* ResolveComponent(ComponentId id);
}

template <class T>
Ref<T>::Ref(T* component)
    : id_(component ? static_cast<const Component*>(component)->id() : ComponentId{}), component_(component) {}

template <class T>
T* Ref<T>::get() const {
  return id_.valid() && detail::ResolveComponent(id_) ? component_ : nullptr;
}

}  // namespace engine

#include "platform/engine/ComponentTraits.h"  // NOLINT: after Component, which it needs whole
