// The ray index's bookkeeping.

#include "platform/physics/detail/ShapeGrid.h"

#include <algorithm>

namespace engine::physics::detail {
namespace {

// An object over more columns than this is looked at by every ray instead.
constexpr int kMostColumns = 64;

}  // namespace

// Adds an object or takes over its new box, and moves it between lists only when its columns, its
// width class or its static state changed. Without a broadphase proxy there is no box to read, and
// the grid stays as it was.
void ShapeGrid::Put(const btCollisionObject* object) {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy) return;
  int index;
  if (auto it = byObject_.find(object); it != byObject_.end()) {
    index = it->second;
  } else {
    // Freed indices are used first; entries_ and stamps_ grow together so that one index serves
    // both.
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = int(entries_.size());
      entries_.emplace_back();
      stamps_.push_back(0);
    }
    byObject_.emplace(object, index);
    entries_[std::size_t(index)] = Entry{};
    entries_[std::size_t(index)].object = object;
    // NextWalk never leaves stamp_ at 0, so a reused index cannot look as if the current walk had
    // already seen it.
    stamps_[std::size_t(index)] = 0;
  }
  Entry& entry = entries_[std::size_t(index)];
  entry.min = proxy->m_aabbMin;
  entry.max = proxy->m_aabbMax;
  int x0 = Column(entry.min.x()), x1 = Column(entry.max.x()), z0 = Column(entry.min.z()), z1 = Column(entry.max.z());
  // 8 by 8 columns is 64 and still goes into buckets, 8 by 9 is 72 and counts as wide. The product
  // is taken in 64 bits because two long spans could overflow an int.
  bool wide = std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1) > kMostColumns;
  const bool fixed = object->isStaticObject();
  // An empty column range with wide unset marks an entry that is in no list, the state Unlink
  // leaves behind.
  const bool linked = entry.x1 >= entry.x0 || entry.wide;
  if (linked && fixed == entry.fixed && wide == entry.wide &&
      (wide || (x0 == entry.x0 && x1 == entry.x1 && z0 == entry.z0 && z1 == entry.z1))) {
    // The same columns: their slots take the new box.
    if (wide) {
      const auto at = std::find(wide_.begin(), wide_.end(), index);
      if (at != wide_.end()) wideSlots_[std::size_t(at - wide_.begin())] = SlotOf(entry, index);
      return;
    }
    // Static slots live in the packed array, which Pack rebuilds from the entries; the new box is
    // already stored there.
    if (fixed) {
      packDirty_ = true;
      return;
    }
    Slot moved = SlotOf(entry, index);
    BucketsOf(entry, scratch_);
    for (std::size_t bucket : scratch_) {
      for (Slot& slot : buckets_[bucket]) {
        if (slot.index == index) slot = moved;
      }
    }
    return;
  }
  // Must come before the new columns and flags are written, as Unlink finds the old slots through
  // the old ones.
  Unlink(index);
  entry.x0 = x0;
  entry.x1 = x1;
  entry.z0 = z0;
  entry.z1 = z1;
  entry.wide = wide;
  entry.fixed = fixed;
  Link(index);
}

void ShapeGrid::Remove(const btCollisionObject* object) {
  auto it = byObject_.find(object);
  if (it == byObject_.end()) return;
  int index = it->second;
  // Unlink reads the entry's columns, so the entry is cleared after it. The cleared object pointer
  // then makes Pack and MendExtent skip the index until it is reused.
  Unlink(index);
  entries_[std::size_t(index)] = Entry{};
  free_.push_back(index);
  byObject_.erase(it);
}

void ShapeGrid::Unlink(int index) {
  Entry& entry = entries_[std::size_t(index)];
  if (entry.wide) {
    const auto at = std::find(wide_.begin(), wide_.end(), index);
    if (at != wide_.end()) {
      // wide_ and wideSlots_ run in parallel. The slot goes first, because erasing from wide_
      // invalidates the iterator its position is worked out from.
      wideSlots_.erase(wideSlots_.begin() + (at - wide_.begin()));
      wide_.erase(at);
    }
  } else {
    bool held = entry.x1 >= entry.x0;
    if (held && entry.fixed) {
      packDirty_ = true;
    } else if (held) {
      BucketsOf(entry, scratch_);
      for (std::size_t bucket : scratch_) {
        std::erase_if(buckets_[bucket], [index](const Slot& slot) { return slot.index == index; });
        // One bit per bucket tells whether it holds moving objects: bucket 130 is bit 2 of word 2.
        // It is cleared only once the last slot has gone.
        if (buckets_[bucket].empty()) occupied_[bucket / 64] &= ~(std::uint64_t{1} << (bucket % 64));
      }
    }
    if (held) {
      --linked_;
      // The extent cannot be shrunk from one entry alone, so it is only marked as possibly too
      // large until MendExtent works it out again.
      extentLoose_ = true;
    }
  }
  entry.wide = false;
  entry.x1 = entry.x0 - 1;
}

// Expects the columns and flags to be set and the entry to be in no list, or its slots would be
// doubled. Wide entries count neither in linked_ nor in the extent.
void ShapeGrid::Link(int index) {
  Entry& entry = entries_[std::size_t(index)];
  if (entry.wide) {
    wide_.push_back(index);
    wideSlots_.push_back(SlotOf(entry, index));
    return;
  }
  ++linked_;
  HoldColumns(entry);
  if (entry.fixed) {
    packDirty_ = true;
    return;
  }
  Slot slot = SlotOf(entry, index);
  BucketsOf(entry, scratch_);
  for (std::size_t bucket : scratch_) {
    buckets_[bucket].push_back(slot);
    occupied_[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
  }
}

// Starts from an empty range, which HoldColumns takes as nothing held yet, and grows it over all
// linked entries that are not wide.
void ShapeGrid::MendExtent() {
  extentLoose_ = false;
  extentX0_ = 0;
  extentX1_ = -1;
  extentZ0_ = 0;
  extentZ1_ = -1;
  for (const Entry& entry : entries_) {
    if (entry.object && !entry.wide && entry.x1 >= entry.x0) HoldColumns(entry);
  }
}

void ShapeGrid::HoldColumns(const Entry& entry) {
  // Read before the assignments below, since the first of them already changes the range it is
  // judged by.
  const bool none = extentX1_ < extentX0_;
  extentX0_ = none ? entry.x0 : std::min(extentX0_, entry.x0);
  extentX1_ = none ? entry.x1 : std::max(extentX1_, entry.x1);
  extentZ0_ = none ? entry.z0 : std::min(extentZ0_, entry.z0);
  extentZ1_ = none ? entry.z1 : std::max(extentZ1_, entry.z1);
}

void ShapeGrid::BucketsOf(const Entry& entry, std::vector<std::size_t>& out) const {
  out.clear();
  for (int x = entry.x0; x <= entry.x1; ++x) {
    for (int z = entry.z0; z <= entry.z1; ++z) out.push_back(Bucket(x, z));
  }
  // Two columns of one entry may share a bucket: once is enough.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Lays the static slots out bucket by bucket in one array with a counting sort. Buckets holding 2,
// 0 and 3 slots give starts of 0, 2, 2 and 5, so the third bucket is slots 2 to 4.
void ShapeGrid::Pack() {
  if (!packDirty_) return;
  packDirty_ = false;
  std::fill(packedStart_.begin(), packedStart_.end(), 0);
  std::vector<std::size_t> buckets;
  for (const Entry& entry : entries_) {
    if (!entry.object || !entry.fixed || entry.wide || entry.x1 < entry.x0) continue;
    BucketsOf(entry, buckets);
    // Counted one place up, so that the running sum leaves each bucket's start at its own index
    // and the total at the end.
    for (std::size_t bucket : buckets) ++packedStart_[bucket + 1];
  }
  for (std::size_t i = 0; i < kBuckets; ++i) packedStart_[i + 1] += packedStart_[i];
  packed_.resize(packedStart_[kBuckets]);
  // A copy of the starts serves as write positions and leaves packedStart_ intact.
  std::vector<std::uint32_t> fill(packedStart_.begin(), packedStart_.end() - 1);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    // The same condition as in the counting pass; if they differed, slots would spill into the
    // next bucket.
    if (!entry.object || !entry.fixed || entry.wide || entry.x1 < entry.x0) continue;
    BucketsOf(entry, buckets);
    const Slot slot = SlotOf(entry, int(i));
    for (std::size_t bucket : buckets) packed_[fill[bucket]++] = slot;
  }
}

void ShapeGrid::NextWalk() {
  // When the counter wraps to 0, old stamps could match new walks again, so all are cleared and
  // counting restarts at 1.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
}

// Copies the box as three minimums followed by three maximums, so a slot is a snapshot and has to
// be replaced when the entry's box changes.
ShapeGrid::Slot ShapeGrid::SlotOf(const Entry& entry, int index) {
  Slot slot;
  for (int i = 0; i < 3; ++i) {
    slot.box[i] = float(entry.min[i]);
    slot.box[i + 3] = float(entry.max[i]);
  }
  slot.index = index;
  return slot;
}

}  // namespace engine::physics::detail
