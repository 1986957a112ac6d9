// Components: enabling, and the handle hook of Ref<T>.

#include "platform/engine/Component.h"

#include "platform/engine/detail/EngineImpl.h"

namespace engine {

namespace detail {

// Looks components up by id and switches them on or off, both through the current engine; without
// one, a lookup gives null.
Component* ResolveComponent(ComponentId id) {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->Resolve(id) : nullptr;
}

}  // namespace detail

// ---- Component ----

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(owner_) : nullptr;
  // The flag is already stored, so a call that stops here still counts; callbacks run now only for
  // a created component on an active object.
  if (!data || !created_ || !data->activeInHierarchy || data->constructing) return;
  if (enabled) {
    impl->Enable(this);
  } else {
    impl->Disable(this);
  }
}

bool Component::isActiveAndEnabled() const { return onEnabledCalled_ && !destroying_; }

std::string Component::typeName() const { return TypeName(typeid(*this)); }

}  // namespace engine
