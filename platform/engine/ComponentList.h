#pragma once
// A list of components that an engine pass walks each frame: each added once, held by handle (a
// destroyed one drops out), removed safely during the walk (its slot empties and is dropped after
// it), and added during the walk from the next walk on.
//
//   engine::ComponentList<SoundSource> playing;
//   playing.Add(source);
//   playing.Walk([](SoundSource& source) { source.Advance(dt); });

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

template <class T>
class ComponentList {
 public:
  void Add(T* member) {
    Ref<T> reference(member);
    if (std::find(members_.begin(), members_.end(), reference) == members_.end()) members_.push_back(reference);
  }
  void Remove(T* member) {
    Ref<T> gone(member);
    for (Ref<T>& reference : members_) {
      if (reference == gone) reference.reset();
    }
    if (!walking_) Compact();
  }
  bool Contains(T* member) const {
    return std::find(members_.begin(), members_.end(), Ref<T>(member)) != members_.end();
  }
  std::size_t size() const { return members_.size(); }

  // Calls `visit` with every live member that was in the list when the walk began.
  template <class Visit>
  void Walk(Visit&& visit) {
    walking_ = true;
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (T* member = members_[i].get()) visit(*member);
    }
    walking_ = false;
    Compact();
  }

 private:
  void Compact() {
    std::erase_if(members_, [](const Ref<T>& reference) { return !reference; });
  }

  std::vector<Ref<T>> members_;
  bool walking_ = false;
};

}  // namespace engine
