#pragma once
// The index that rays walk: every collision object's box in columns of a grid over the ground
// plane (x, z), so that a short ray looks at the few shapes near it instead of walking a tree of
// all of them. Objects whose box spans many columns (the ground, long walls) sit in one list
// that every ray looks at. Level geometry (static objects) is packed into one table, bucket after
// bucket, remade when it changed; what moves keeps a list per bucket, marked in a small bitmap.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace engine::physics::detail {

class ShapeGrid {
 public:
  explicit ShapeGrid(float columnSize = 4) : columnSize_(columnSize) {}

  // Adds the object or takes its new box (its broadphase box as it stands).
  void Put(const btCollisionObject* object);
  void Remove(const btCollisionObject* object);

  // Calls visit(object) once for each object whose box the segment crosses: from `from` along the
  // unit `direction` for `reach`, which end at `to`. within() gives the distance along the segment
  // past which no hit matters any more (a nearest-hit query's nearest so far, else `reach`): the
  // walk stops once no column still ahead can hold a hit before it, and once it has left the
  // columns that hold anything. Objects are met in the same order as by the whole walk.
  template <class Visit, class Within>
  void Walk(const btVector3& from, const btVector3& to, const btVector3& direction, btScalar reach, Visit&& visit,
            Within&& within);
  // Calls visit(object) once for each object whose box overlaps [min, max]; visit gives false to
  // stop.
  template <class Visit>
  void Overlapping(const btVector3& min, const btVector3& max, Visit&& visit);

 private:
  struct Entry {
    const btCollisionObject* object = nullptr;
    btVector3 min, max;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // columns held (none when x1 < x0)
    bool wide = false;
    bool fixed = false;  // level geometry: in the packed table
  };
  // What a bucket holds of each entry: its box (the low corner, then the high one) beside its
  // index, so that a ray tests the boxes of a column without visiting the entries that it misses.
  struct Slot {
    float box[6];
    int index;
  };
  // A segment that moves along every axis, ready for box tests without branches: for each axis
  // the corner of a box the segment enters by and the one it leaves by.
  struct Segment {
    float from[3], inverse[3];
    int enters[3], leaves[3];
    float reach;
  };
  // Columns share buckets of a fixed table by hash; a ray's box test sorts out the strangers.
  static std::size_t Bucket(int x, int z) {
    return (std::uint32_t(x) * 73856093u ^ std::uint32_t(z) * 19349663u) & (kBuckets - 1);
  }
  static constexpr std::size_t kBuckets = 1 << 13;
  int Column(btScalar coordinate) const { return int(std::floor(coordinate / columnSize_)); }
  void Unlink(int index);
  void Link(int index);
  // Remakes the columns held from the entries, when something left them.
  void MendExtent();
  // Widens the columns held to an entry's.
  void HoldColumns(const Entry& entry);
  // The segment from `from` along the unit direction whose inverse is `inverse` (0 on an axis the
  // direction does not move along), up to `reach`, against a slot's box.
  static bool Crosses(const Slot& slot, const float* from, const float* inverse, const bool* still, float reach);
  static bool Crosses(const Slot& slot, const Segment& segment);
  // Marks the entry as met by the walk under way; false when it was already.
  bool FirstMeeting(int index) {
    std::uint32_t& stamp = stamps_[std::size_t(index)];
    if (stamp == stamp_) return false;
    stamp = stamp_;
    return true;
  }
  void NextWalk();
  static Slot SlotOf(const Entry& entry, int index);
  // The buckets an entry's columns fall in, each once.
  void BucketsOf(const Entry& entry, std::vector<std::size_t>& out) const;
  // Remakes the packed table of level geometry when it changed.
  void Pack();
  // Calls each(slot) for the slots of a bucket: level geometry, then what moves.
  template <class Each>
  void ForEachSlot(std::size_t bucket, Each&& each) const;

  float columnSize_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> stamps_;  // of entries_: the walk that last met each (kept apart: a walk touches few)
  std::vector<int> free_;
  std::unordered_map<const btCollisionObject*, int> byObject_;
  std::vector<std::vector<Slot>> buckets_ = std::vector<std::vector<Slot>>(kBuckets);  // what moves
  std::vector<std::uint64_t> occupied_ = std::vector<std::uint64_t>(kBuckets / 64);      // of buckets_
  std::vector<std::uint32_t> packedStart_ = std::vector<std::uint32_t>(kBuckets + 1);   // level geometry
  std::vector<Slot> packed_;
  bool packDirty_ = false;
  std::vector<std::size_t> scratch_;
  std::size_t linked_ = 0;  // entries in buckets
  std::vector<int> wide_;
  std::vector<Slot> wideSlots_;  // of wide_, in the same order
  std::uint32_t stamp_ = 0;
  // The columns the bucketed entries hold, at least (none when extentX1_ < extentX0_); loose when
  // an entry left them, to be remade before the next walk.
  int extentX0_ = 0, extentX1_ = -1, extentZ0_ = 0, extentZ1_ = -1;
  bool extentLoose_ = false;
};

template <class Visit, class Within>
void ShapeGrid::Walk(const btVector3& from, const btVector3& to, const btVector3& direction, btScalar reach,
                     Visit&& visit, Within&& within) {
  if (reach <= 0) return;
  const btVector3 delta = to - from;
  btVector3 inverse(direction.x() != 0 ? 1 / direction.x() : btScalar(BT_LARGE_FLOAT),
                    direction.y() != 0 ? 1 / direction.y() : btScalar(BT_LARGE_FLOAT),
                    direction.z() != 0 ? 1 / direction.z() : btScalar(BT_LARGE_FLOAT));
  NextWalk();
  const float start[3] = {float(from.x()), float(from.y()), float(from.z())};
  bool still[3];
  float inverted[3];
  // A segment along every axis (nearly every ray) is tested without branches.
  bool everyAxis = true;
  Segment segment;
  for (int i = 0; i < 3; ++i) {
    still[i] = direction[i] == 0;
    inverted[i] = still[i] ? 0.0f : float(inverse[i]);
    everyAxis = everyAxis && !still[i] && std::isfinite(inverted[i]);
    segment.from[i] = start[i];
    segment.inverse[i] = inverted[i];
    segment.enters[i] = inverted[i] > 0 ? i : i + 3;
    segment.leaves[i] = inverted[i] > 0 ? i + 3 : i;
  }
  const float length = float(reach);
  segment.reach = length;
  auto crosses = [&](const Slot& slot) {
    return everyAxis ? Crosses(slot, segment) : Crosses(slot, start, inverted, still, length);
  };
  for (const Slot& slot : wideSlots_) {
    const Entry& entry = entries_[std::size_t(slot.index)];
    if (!entry.object || !FirstMeeting(slot.index)) continue;
    if (crosses(slot)) visit(entry.object);
  }
  if (linked_ == 0) return;
  int x = Column(from.x()), z = Column(from.z());
  const int endX = Column(to.x()), endZ = Column(to.z());
  Pack();
  // The columns the segment passes over, in order (a grid walk in x and z); most short segments
  // stay over one column and need no walk.
  int stepX = 1, stepZ = 1;
  btScalar nextX = 0, nextZ = 0, spanX = 0, spanZ = 0, leaves = 0, slack = 0;
  if (x != endX || z != endZ) {
    stepX = delta.x() > 0 ? 1 : -1;
    stepZ = delta.z() > 0 ? 1 : -1;
    auto boundary = [&](btScalar start, int column, int step, btScalar invert) {
      btScalar edge = btScalar(column + (step > 0 ? 1 : 0)) * columnSize_;
      return std::fabs(invert) >= btScalar(BT_LARGE_FLOAT) ? btScalar(BT_LARGE_FLOAT) : (edge - start) * invert;
    };
    nextX = boundary(from.x(), x, stepX, inverse.x());
    nextZ = boundary(from.z(), z, stepZ, inverse.z());
    spanX = std::fabs(inverse.x()) >= btScalar(BT_LARGE_FLOAT) ? btScalar(BT_LARGE_FLOAT) : columnSize_ * std::fabs(inverse.x());
    spanZ = std::fabs(inverse.z()) >= btScalar(BT_LARGE_FLOAT) ? btScalar(BT_LARGE_FLOAT) : columnSize_ * std::fabs(inverse.z());
  }
  // Stopping early pays on long segments only: a short one is over a column or two.
  const bool mayStop = (x != endX || z != endZ) && reach > 4 * columnSize_;
  if (mayStop) {
    if (extentLoose_) MendExtent();
    // Where the segment leaves the held columns, a column wider on every side, for good: past it
    // every bucket holds only strangers, whose boxes the segment crosses only where it was met.
    leaves = btScalar(BT_LARGE_FLOAT);
    auto leave = [&](btScalar start, int low, int high, btScalar invert) {
      const btScalar lo = btScalar(low - 1) * columnSize_, hi = btScalar(high + 2) * columnSize_;
      if (std::fabs(invert) >= btScalar(BT_LARGE_FLOAT)) {
        if (start < lo || start > hi) leaves = -btScalar(BT_LARGE_FLOAT);
        return;
      }
      leaves = std::min(leaves, std::max((lo - start) * invert, (hi - start) * invert));
    };
    leave(from.x(), extentX0_, extentX1_, inverse.x());
    leave(from.z(), extentZ0_, extentZ1_, inverse.z());
    // The walk's column edges and a hit's point disagree by rounding, which a ray that barely
    // moves along an axis turns into a long way along the segment: the stops wait that long, and a
    // column more.
    const btScalar epsilon = std::numeric_limits<float>::epsilon();
    btScalar most = std::max({std::fabs(from.x()), std::fabs(from.z()), std::fabs(to.x()), std::fabs(to.z())});
    btScalar steepest = 0;
    for (btScalar invert : {inverse.x(), inverse.z()}) {
      if (std::fabs(invert) < btScalar(BT_LARGE_FLOAT)) steepest = std::max(steepest, std::fabs(invert));
    }
    const btScalar steps = 2 * reach / columnSize_ + 2;
    slack = columnSize_ + 16 * epsilon * ((most + columnSize_) * steepest + steps * reach);
  }
  for (int guard = 0; guard < 1 << 20; ++guard) {
    ForEachSlot(Bucket(x, z), [&](const Slot& slot) {
      if (!crosses(slot) || !FirstMeeting(slot.index)) return;
      const btCollisionObject* object = entries_[std::size_t(slot.index)].object;
      if (object) visit(object);
    });
    if (x == endX && z == endZ) break;
    // A hit from a column still ahead lies past that column's edge: none can be nearer than one
    // already found there, nor be found past the held columns.
    if (mayStop && (nextX < nextZ ? nextX : nextZ) > std::min(leaves, btScalar(within())) + slack) break;
    if (nextX < nextZ) {
      if (nextX > reach) break;
      x += stepX;
      nextX += spanX;
    } else {
      if (nextZ > reach) break;
      z += stepZ;
      nextZ += spanZ;
    }
  }
}

template <class Visit>
void ShapeGrid::Overlapping(const btVector3& min, const btVector3& max, Visit&& visit) {
  NextWalk();
  auto overlaps = [&](const Entry& entry) {
    for (int i = 0; i < 3; ++i) {
      if (entry.min[i] > max[i] || entry.max[i] < min[i]) return false;
    }
    return true;
  };
  auto slotOverlaps = [&](const Slot& slot) {
    for (int i = 0; i < 3; ++i) {
      if (slot.box[i] > max[i] || slot.box[i + 3] < min[i]) return false;
    }
    return true;
  };
  for (int index : wide_) {
    Entry& entry = entries_[std::size_t(index)];
    if (!entry.object || !overlaps(entry)) continue;
    FirstMeeting(index);
    if (!visit(entry.object)) return;
  }
  if (linked_ == 0) return;
  const int x0 = Column(min.x()), x1 = Column(max.x()), z0 = Column(min.z()), z1 = Column(max.z());
  // A box over more columns than the table has buckets meets every bucket.
  if (std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1) > std::int64_t(kBuckets)) {
    for (std::size_t index = 0; index < entries_.size(); ++index) {
      Entry& entry = entries_[index];
      if (!entry.object || entry.wide || !overlaps(entry) || !FirstMeeting(int(index))) continue;
      if (!visit(entry.object)) return;
    }
    return;
  }
  Pack();
  bool going = true;
  for (int x = x0; x <= x1 && going; ++x) {
    for (int z = z0; z <= z1 && going; ++z) {
      ForEachSlot(Bucket(x, z), [&](const Slot& slot) {
        if (!going || !slotOverlaps(slot) || !FirstMeeting(slot.index)) return;
        const btCollisionObject* object = entries_[std::size_t(slot.index)].object;
        if (object) going = visit(object);
      });
    }
  }
}

template <class Each>
void ShapeGrid::ForEachSlot(std::size_t bucket, Each&& each) const {
  for (std::uint32_t i = packedStart_[bucket], end = packedStart_[bucket + 1]; i < end; ++i) each(packed_[i]);
  if (occupied_[bucket / 64] & (std::uint64_t{1} << (bucket % 64))) {
    for (const Slot& slot : buckets_[bucket]) each(slot);
  }
}

inline bool ShapeGrid::Crosses(const Slot& slot, const float* from, const float* inverse, const bool* still,
                               float reach) {
  float enter = 0, leave = reach;
  for (int i = 0; i < 3; ++i) {
    if (still[i]) {
      if (from[i] < slot.box[i] || from[i] > slot.box[i + 3]) return false;
      continue;
    }
    float near = (slot.box[i] - from[i]) * inverse[i], far = (slot.box[i + 3] - from[i]) * inverse[i];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  return true;
}

inline bool ShapeGrid::Crosses(const Slot& slot, const Segment& segment) {
  float enter = 0, leave = segment.reach;
  for (int i = 0; i < 3; ++i) {
    enter = std::max(enter, (slot.box[segment.enters[i]] - segment.from[i]) * segment.inverse[i]);
    leave = std::min(leave, (slot.box[segment.leaves[i]] - segment.from[i]) * segment.inverse[i]);
  }
  return enter <= leave;
}

}  // namespace engine::physics::detail
