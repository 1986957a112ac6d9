#pragma once
// The base of everything that lives on a scene object and is called by the frame loop.
//
// Callback order (the frame loop in Engine.cpp runs them; tests/callback_order_test.cpp pins it):
//   Awake        when added to an object that is active in the hierarchy, else when it first becomes so
//                (also for a disabled component)
//   OnEnable     after Awake, and whenever the component or its object becomes enabled and active
//   Start        once, before the component's first FixedUpdate or Update: at the start of the frame
//                after it was enabled, or before Update when it was enabled during the fixed steps
//   FixedUpdate  once per fixed step, Update once per frame, LateUpdate after Update and routines
//   OnDisable    when the component or its object stops being enabled and active, or before OnDestroy
//   OnDestroy    at the end of the frame of the Destroy() call, if the component was ever awoken
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit  on every enabled component of an
//                active object when the application says so
// Only enabled components of objects active in the hierarchy receive Start, the steps and the
// application callbacks. A component destroyed during a frame gets no further step in that frame.
// An exception that escapes a callback is logged with the component's type and object name, and
// the frame goes on.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace engine {

class Engine;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  ComponentId id() const { return id_; }
  GameObject gameObject() const { return GameObject(owner_); }
  Transform transform() const { return Transform(owner_); }
  const std::string& name() const { return gameObject().name(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const { return gameObject().GetComponent<T>(); }

  // Runs `routine` now up to its first wait, then across frames until it ends, it is stopped, this
  // component is destroyed or its object is deactivated. An inactive host starts nothing (an error
  // line says so) and gives an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& routine);
  void StopAllRoutines();

  // The type's readable name ("Recoil", "game::Gun"), for log lines.
  std::string typeName() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class GameObject;

  ComponentId id_;
  ObjectId owner_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroying_ = false;
  bool startQueued_ = false;
  std::vector<RoutineId> routines_;  // started on this host and not yet ended
};

// A handle to a component of type T that reads as empty once the component is destroyed.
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
  void reset() { id_ = {}; }

 private:
  ComponentId id_;
};

namespace detail {
Component* ResolveComponent(ComponentId id);
}

template <class T>
Ref<T>::Ref(T* component) : id_(component ? static_cast<const Component*>(component)->id() : ComponentId{}) {}

template <class T>
T* Ref<T>::get() const {
  return static_cast<T*>(dynamic_cast<T*>(detail::ResolveComponent(id_)));
}

}  // namespace engine
