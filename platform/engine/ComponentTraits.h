#pragma once
// What the frame loop knows of a component type, worked out at compile time where the type is
// made: by SceneObject::AddComponent and by the type registry's factory, through NewComponent.
//
//   class CameraRig : public engine::Component {
//    public:
//     static constexpr int kExecutionOrder = 100;  // after the player rig (lower runs first; default 0)
//    protected:
//     void OnAfterUpdate() override;              // the only step it is called in
//   };
//
// A component is called in OnFixedStep, OnUpdate, OnAfterUpdate and OnGuiPass only when its type (or a base
// between it and Component) overrides that callback; each of those steps keeps its own list,
// ordered by execution order and then by creation. The type number names the type's own list for
// find-all-of-type.

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct ComponentTraits {
  const std::type_info* type = nullptr;
  std::uint32_t typeNumber = 0;  // from 1, process-wide, in order of first use; 0: not known
  int executionOrder = 0;
  bool fixedStep = true;
  bool update = true;
  bool afterUpdate = true;
  bool guiPass = true;
};

namespace detail {

std::uint32_t NextComponentTypeNumber();

struct ComponentTraitsAccess {
  // True when T or a base below Component declares the callback. A declaration T keeps private
  // or protected cannot be named here, and only an override can be out of reach.
  template <class T>
  static constexpr bool OverridesFixedStep() {
    if constexpr (requires { &T::OnFixedStep; }) return !std::is_same_v<decltype(&T::OnFixedStep), void (Component::*)()>;
    else return true;
  }
  template <class T>
  static constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::OnUpdate; }) return !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
    else return true;
  }
  template <class T>
  static constexpr bool OverridesAfterUpdate() {
    if constexpr (requires { &T::OnAfterUpdate; }) {
      return !std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>;
    } else {
      return true;
    }
  }
  template <class T>
  static constexpr bool OverridesGuiPass() {
    if constexpr (requires { &T::OnGuiPass; }) return !std::is_same_v<decltype(&T::OnGuiPass), void (Component::*)()>;
    else return true;
  }
  static void Attach(Component& component, const ComponentTraits& traits) { component.traits_ = &traits; }
};

}  // namespace detail

template <class T>
const ComponentTraits& ComponentTraitsOf() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  using Access = detail::ComponentTraitsAccess;
  static const ComponentTraits traits = [] {
    ComponentTraits made;
    made.type = &typeid(T);
    made.typeNumber = detail::NextComponentTypeNumber();
    if constexpr (requires { T::kExecutionOrder; }) made.executionOrder = int(T::kExecutionOrder);
    made.fixedStep = Access::OverridesFixedStep<T>();
    made.update = Access::OverridesUpdate<T>();
    made.afterUpdate = Access::OverridesAfterUpdate<T>();
    made.guiPass = Access::OverridesGuiPass<T>();
    return made;
  }();
  return traits;
}

namespace detail {

// A new T with its traits attached; for settings assets and other registered types, a plain new T.
template <class T, class... Args>
T* NewComponent(Args&&... args) {
  T* made = new T(std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<Component, T>) ComponentTraitsAccess::Attach(*made, ComponentTraitsOf<T>());
  return made;
}

}  // namespace detail

// The component registry's factory (platform/serialization/TypeRegistry.h) makes components
// through NewComponent too, so that object files' components carry their traits.
template <class T>
Component* MakeRegistered(Component*, std::type_identity<T>) {
  return detail::NewComponent<T>();
}

namespace detail {

// Whether a component is a T, asked of its type's list once per type (main thread).
template <class T>
bool IsA(const Component& component) {
  const ComponentTraits* traits = component.traits();
  if (!traits || traits->typeNumber == 0) return dynamic_cast<const T*>(&component) != nullptr;
  static std::vector<signed char> known;  // by type number: -1 not asked yet, else the answer
  if (traits->typeNumber >= known.size()) known.resize(traits->typeNumber + 1, -1);
  signed char& answer = known[traits->typeNumber];
  if (answer < 0) answer = dynamic_cast<const T*>(&component) != nullptr;
  return answer != 0;
}

// A component known to be a T, as a T*: a static cast where T is a component type.
template <class T>
T* AsA(Component* component) {
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(component);
  else return dynamic_cast<T*>(component);
}

}  // namespace detail
}  // namespace engine
