// The ray index's bookkeeping.

#include "platform/physics/detail/ShapeGrid.h"

#include <algorithm>

namespace engine::physics::detail {
namespace {

// An object over more columns than this is looked at by every ray instead.
constexpr int kMostColumns = 64;

}  // namespace

void ShapeGrid::Put(const btCollisionObject* object) {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy) return;
  int index;
  if (auto it = byObject_.find(object); it != byObject_.end()) {
    index = it->second;
  } else {
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = int(entries_.size());
      entries_.emplace_back();
    }
    byObject_.emplace(object, index);
    entries_[std::size_t(index)] = Entry{};
    entries_[std::size_t(index)].object = object;
  }
  Entry& entry = entries_[std::size_t(index)];
  entry.min = proxy->m_aabbMin;
  entry.max = proxy->m_aabbMax;
  int x0 = Column(entry.min.x()), x1 = Column(entry.max.x()), z0 = Column(entry.min.z()), z1 = Column(entry.max.z());
  bool wide = std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1) > kMostColumns;
  if (wide == entry.wide && (wide || (x0 == entry.x0 && x1 == entry.x1 && z0 == entry.z0 && z1 == entry.z1))) {
    // The same columns: their slots take the new box.
    if (!wide) {
      Slot moved = SlotOf(entry, index);
      for (int x = entry.x0; x <= entry.x1; ++x) {
        for (int z = entry.z0; z <= entry.z1; ++z) {
          for (Slot& slot : buckets_[Bucket(x, z)]) {
            if (slot.index == index) slot = moved;
          }
        }
      }
    }
    return;
  }
  Unlink(index);
  entry.x0 = x0;
  entry.x1 = x1;
  entry.z0 = z0;
  entry.z1 = z1;
  entry.wide = wide;
  Link(index);
}

void ShapeGrid::Remove(const btCollisionObject* object) {
  auto it = byObject_.find(object);
  if (it == byObject_.end()) return;
  int index = it->second;
  Unlink(index);
  entries_[std::size_t(index)] = Entry{};
  free_.push_back(index);
  byObject_.erase(it);
}

void ShapeGrid::Unlink(int index) {
  Entry& entry = entries_[std::size_t(index)];
  if (entry.wide) {
    std::erase(wide_, index);
  } else {
    bool held = entry.x1 >= entry.x0;
    for (int x = entry.x0; x <= entry.x1; ++x) {
      for (int z = entry.z0; z <= entry.z1; ++z) {
        std::erase_if(buckets_[Bucket(x, z)], [index](const Slot& slot) { return slot.index == index; });
      }
    }
    if (held) --linked_;
  }
  entry.wide = false;
  entry.x1 = entry.x0 - 1;
}

void ShapeGrid::Link(int index) {
  Entry& entry = entries_[std::size_t(index)];
  if (entry.wide) {
    wide_.push_back(index);
    return;
  }
  Slot slot = SlotOf(entry, index);
  for (int x = entry.x0; x <= entry.x1; ++x) {
    for (int z = entry.z0; z <= entry.z1; ++z) {
      std::vector<Slot>& bucket = buckets_[Bucket(x, z)];
      // Two columns of one entry may share a bucket: once is enough.
      auto held = std::find_if(bucket.begin(), bucket.end(), [index](const Slot& other) { return other.index == index; });
      if (held == bucket.end()) bucket.push_back(slot);
    }
  }
  ++linked_;
}

ShapeGrid::Slot ShapeGrid::SlotOf(const Entry& entry, int index) {
  Slot slot;
  for (int i = 0; i < 3; ++i) {
    slot.min[i] = float(entry.min[i]);
    slot.max[i] = float(entry.max[i]);
  }
  slot.index = index;
  return slot;
}

bool ShapeGrid::Crosses(const Entry& entry, const btVector3& from, const btVector3& inverse, btScalar reach) const {
  btScalar enter = 0, leave = reach;
  for (int i = 0; i < 3; ++i) {
    btScalar near = (entry.min[i] - from[i]) * inverse[i], far = (entry.max[i] - from[i]) * inverse[i];
    if (std::fabs(inverse[i]) >= btScalar(BT_LARGE_FLOAT)) {
      if (from[i] < entry.min[i] || from[i] > entry.max[i]) return false;
      continue;
    }
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace engine::physics::detail
