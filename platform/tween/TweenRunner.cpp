// The tween table and its frame pass.

#include "platform/tween/detail/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"

namespace engine::tween::detail {
namespace {

constexpr const char* kTag = "Tween";

// A swing about the start that dies away: `vibrato` full swings over the tween, the swings to
// the other side scaled by `elasticity`.
float PunchCurve(float t, int vibrato, float elasticity) {
  // The factor 1 - t brings the swing to rest at 0. With vibrato 1 and elasticity 0.5, t = 0.25
  // gives 0.75, and t = 0.75 gives -0.25, softened to -0.125.
  float swing = std::sin(2 * Pi * float(std::max(vibrato, 1)) * t) * (1 - t);
  return swing < 0 ? swing * mathf::Clamp01(elasticity) : swing;
}

}  // namespace

// The system's callback holds `this`, so the runner must stay at one address while it is
// registered.
TweenRunner::TweenRunner(Engine& engine)
    : engine_(engine), advance_(engine.AddSystem(FrameStage::Tweens, 0, [this] { Advance(); })) {}

TweenRunner* TweenRunner::Current() {
  Engine* engine = Engine::Current();
  return engine ? &EngineLocal<TweenRunner>::Get(*engine) : nullptr;
}

TweenRunner* TweenRunner::Find() { return EngineLocal<TweenRunner>::Find(); }

// Takes the slot freed last, if there is one. Compact has reset it but kept its generation, so
// handles to its former tween still do not match.
std::uint32_t TweenRunner::Allocate() {
  if (!free_.empty()) {
    std::uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  slots_.emplace_back();
  return std::uint32_t(slots_.size() - 1);
}

Tween TweenRunner::Make(Target target, Track track, float duration) {
  std::uint32_t slot = Allocate();
  TweenData& tween = slots_[slot];
  tween.live = true;
  // Advance compares this with the current frame, so a tween made earlier in the same frame does
  // not move yet.
  tween.createdFrame = engine_.time().frameCount;
  tween.target = target;
  tween.track = std::move(track);
  tween.duration = std::max(duration, 0.0f);
  order_.push_back(slot);
  ++liveCount_;
  return Tween(slot, tween.generation);
}

// A sequence is a tween with no track and no length; placing items gives it its duration.
Tween TweenRunner::MakeSequence() {
  Tween handle = Make(Target{}, Track{}, 0);
  slots_[handle.index()].isSequence = true;
  return handle;
}

// A handle matches only while its slot is live and of the same generation. The result is null for
// a killed tween even before its slot is reclaimed.
TweenData* TweenRunner::Find(Tween handle) {
  if (handle.index() >= slots_.size()) return nullptr;
  TweenData& tween = slots_[handle.index()];
  return tween.live && tween.generation == handle.generation() ? &tween : nullptr;
}

void TweenRunner::Advance() {
  // While this count is above 0, Compact leaves the order and the slots alone, so callbacks may
  // kill tweens during the walk.
  ++busy_;
  const double scaled = engine_.time().deltaTime;
  const double unscaled = engine_.time().unscaledDeltaTime;
  const std::uint64_t frame = engine_.time().frameCount;
  // Tweens made during the walk are appended past `count` and first move next frame.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t slot = order_[i];
    TweenData& tween = slots_[slot];
    // Placed tweens are skipped because their sequence renders them; moving them here too would
    // drive them twice.
    if (!tween.live || tween.owner != kNoSlot || tween.paused || tween.createdFrame == frame) continue;
    // Checked before rendering, so the setter is not called on a destroyed target.
    if (!tween.target.alive()) {
      Kill(slot, false);
      continue;
    }
    tween.elapsed += tween.unscaled ? unscaled : scaled;
    Render(slot, tween.elapsed);
  }
  --busy_;
  Compact();
}

// Turns time after the delay into a loop number and a fraction of that loop. With duration 0.5 and
// 3 loops, 1.2 s gives loop 2 at 0.4; from 1.5 s on it gives loop 2 at 1.0, finished.
TweenRunner::Location TweenRunner::Locate(const TweenData& tween, double local) const {
  local = std::max(local, 0.0);
  const double length = tween.duration;
  // Also avoids a division by zero; even an endless tween finishes at once when it has no length.
  if (length <= 0) return {std::max(tween.loops, 1) - 1, 1.0, true};  // no length: done at once
  // Lengths are floats and clocks doubles: a hair short of a loop's end counts as its end.
  constexpr double kSlack = 1e-6;
  // The cap keeps the conversion to int in range for very short endless loops.
  int loop = int(std::min(std::floor(local / length + kSlack), 2e9));
  if (tween.loops >= 0 && loop >= tween.loops) return {tween.loops - 1, 1.0, true};
  // The slack can pick a loop a hair before its start, which would make the fraction negative
  // without the clamp.
  return {loop, std::clamp((local - loop * length) / length, 0.0, 1.0), false};
}

// `time` includes the delay. `started` is set before the callback runs, so the start values are
// read only once.
void TweenRunner::Render(std::uint32_t slot, double time) {
  TweenData& tween = slots_[slot];
  if (!tween.started) {
    if (time < tween.delay) return;
    tween.started = true;
    Startup(tween);
    Call(slot, &TweenData::onStart);
    if (!tween.live) return;
  }
  RenderAt(slot, Locate(tween, time - tween.delay));
}

// Writes the value, then raises update, step and completion in that order. Any of these callbacks
// may kill the tween, so `live` is checked after each.
void TweenRunner::RenderAt(std::uint32_t slot, const Location& where) {
  TweenData& tween = slots_[slot];
  Apply(slot, where);
  if (!tween.live) return;
  Call(slot, &TweenData::onUpdate);
  if (!tween.live) return;
  int done = where.finished ? where.loop + 1 : where.loop;
  // When one frame crosses several loops, the count jumps and the step callback runs once, not
  // once per loop.
  if (done > tween.completedLoops) {
    tween.completedLoops = done;
    Call(slot, &TweenData::onStepComplete);
    if (!tween.live) return;
  }
  // A placed tween stays live after its end and is rendered again on later passes; this flag keeps
  // it from completing each time.
  if (where.finished && !tween.completeFired) {
    tween.completeFired = true;
    Call(slot, &TweenData::onComplete);
    if (tween.live && tween.owner == kNoSlot) Kill(slot, false);
  }
}

// Runs when the delay is over, so the start is the value at that moment. It must run once only: a
// relative end is changed in place, 10 with an offset of 5 becoming an end of 15 and a change of
// 5.
void TweenRunner::Startup(TweenData& tween) {
  if (tween.isSequence) return;
  Track& track = tween.track;
  if (track.read) track.read(tween.start);
  // Rotation and punch work from the start and end values directly and need no change.
  if (track.mix != Track::Mix::Lerp) return;
  for (int i = 0; i < track.count; ++i) {
    if (tween.relative) track.end[i] += tween.start[i];
    tween.change[i] = track.end[i] - tween.start[i];
  }
}

void TweenRunner::Apply(std::uint32_t slot, const Location& where) {
  TweenData& tween = slots_[slot];
  const bool backwards = tween.loopType == LoopType::Yoyo && where.loop % 2 == 1;
  // Flipped before easing, so the way back retraces the way out: a quarter into an odd loop shows
  // the value at 0.75.
  const double fraction = backwards ? 1 - where.fraction : where.fraction;
  if (tween.isSequence) {
    RenderItems(slot, fraction * tween.duration, where.loop);
    return;
  }
  const Track& track = tween.track;
  if (!track.write) return;
  const float eased = Evaluate(tween.ease, float(fraction));
  Values value = tween.start;
  switch (track.mix) {
    case Track::Mix::Lerp: {
      // Each finished loop adds one whole change: from 0 by 10, loop 2 at 0.5 shows 25.
      float progress = eased + (tween.loopType == LoopType::Incremental ? float(where.loop) : 0.0f);
      for (int i = 0; i < track.count; ++i) value[i] = tween.start[i] + tween.change[i] * progress;
      if (track.integer) value[0] = std::round(value[0]);
      break;
    }
    case Track::Mix::Rotation: {
      Quaternion from{tween.start[0], tween.start[1], tween.start[2], tween.start[3]};
      Quaternion to{track.end[0], track.end[1], track.end[2], track.end[3]};
      Quaternion turned = Quaternion::Slerp(from, to, eased);
      value = {turned.x, turned.y, turned.z, turned.w};
      break;
    }
    case Track::Mix::Punch: {
      // The swing is 0 once the progress reaches 1, so a punch ends at its start value.
      float swing = PunchCurve(eased, track.vibrato, track.elasticity);
      for (int i = 0; i < track.count; ++i) value[i] = tween.start[i] + track.end[i] * swing;
      break;
    }
  }
  try {
    track.write(value);
  } catch (const std::exception& error) {
    Log::Exception(kTag, std::string("A tween's setter failed: ") + error.what());
  }
}

void TweenRunner::RenderItems(std::uint32_t slot, double to, int loop) {
  TweenData& sequence = slots_[slot];
  if (loop != sequence.sequenceLoop) {
    // Finish the loop that ended before starting the next one.
    const bool wasBackwards = sequence.loopType == LoopType::Yoyo && sequence.sequenceLoop % 2 == 1;
    RenderItemsTo(slot, wasBackwards ? 0 : sequence.duration);
    if (!sequence.live) return;
    sequence.sequenceLoop = loop;
    if (sequence.loopType != LoopType::Yoyo) {
      // Restart: the items run again from their start values, callbacks included.
      for (SequenceItem& item : sequence.items) {
        // `started` stays set, so the items reuse the start values they read the first time, while
        // their completion and step callbacks can run again.
        if (item.slot == kNoSlot) continue;
        slots_[item.slot].completeFired = false;
        slots_[item.slot].completedLoops = 0;
      }
      RenderItemsTo(slot, 0);
      // The rewind to 0 puts started items back at their start; a time below 0 then lets callbacks
      // placed at 0 fire again.
      sequence.sequenceTime = -1;
    }
  }
  RenderItemsTo(slot, to);
}

void TweenRunner::RenderItemsTo(std::uint32_t slot, double to) {
  TweenData& sequence = slots_[slot];
  const double from = sequence.sequenceTime;
  sequence.sequenceTime = to;
  // Index access: a callback may append to the sequence.
  for (std::size_t i = 0; i < sequence.items.size() && sequence.live; ++i) {
    const double at = sequence.items[i].at;
    const std::uint32_t child = sequence.items[i].slot;
    if (child == kNoSlot) {
      // Open at the old time and closed at the new one, so each crossing fires once: a callback at
      // 0.7 runs on the step from 0.6 to 0.8 but not from 0.8 to 1.0. Going backwards, no time
      // fits.
      if (from < at && at <= to) {
        // A copy, because the callback may add items and so move the stored one while it runs.
        std::function<void()> callback = sequence.items[i].callback;
        ++busy_;
        try {
          if (callback) callback();
        } catch (const std::exception& error) {
          Log::Exception(kTag, std::string("A sequence callback failed: ") + error.what());
        }
        --busy_;
      }
      continue;
    }
    TweenData& item = slots_[child];
    if (!item.live) continue;
    if (!item.target.alive()) {
      Kill(child, false);
      continue;
    }
    const double local = to - at;
    // An item not yet reached is left alone so that it reads its start value when its turn comes.
    // A started one is held at time 0, which puts it back when the timeline rewinds.
    if (local < 0 && !item.started) continue;
    // Past its end an item stays at its final state: with delay 0.1, duration 0.5 and 2 loops,
    // later times are held at 1.1.
    const double total = item.delay + double(item.duration) * std::max(item.loops, 1);
    Render(child, std::clamp(local, 0.0, total));
  }
}

void TweenRunner::Call(std::uint32_t slot, std::function<void()> TweenData::*callback) {
  if (!(slots_[slot].*callback)) return;
  // A copy: the callback may replace itself or kill its tween.
  std::function<void()> run = slots_[slot].*callback;
  ++busy_;
  try {
    run();
  } catch (const std::exception& error) {
    Log::Exception(kTag, std::string("A tween callback failed: ") + error.what());
  } catch (...) {
    Log::Exception(kTag, "A tween callback failed");
  }
  --busy_;
}

void TweenRunner::Kill(std::uint32_t slot, bool complete) {
  TweenData& tween = slots_[slot];
  if (!tween.live) return;
  ++busy_;  // no compaction until the end: the slot (and a sequence's items) must stay as they are
  // If completion was already raised, as when OnComplete itself kills the tween, this becomes a
  // plain kill.
  if (complete && !tween.completeFired) {
    // A tween still in its delay has no start values yet, so it starts here before jumping to its
    // end.
    if (!tween.started) {
      tween.started = true;
      Startup(tween);
      Call(slot, &TweenData::onStart);
    }
    if (tween.live) {
      Location end{std::max(tween.loops, 1) - 1, 1.0, true};
      // An endless tween has no last loop, so it goes to the end of the one it is in.
      if (tween.loops < 0) end.loop = Locate(tween, tween.elapsed - tween.delay).loop;
      RenderAt(slot, end);  // a top-level tween is killed at its completion, in here
    }
    // The nested kill has done all the bookkeeping; going on would lower the live count twice.
    if (!tween.live) {
      --busy_;
      Compact();
      return;
    }
  }
  // Marked dead before OnKill runs, so that callback already finds its own handle inactive.
  tween.live = false;
  // Zero is skipped on wraparound because a default-made handle has generation 0 and must match
  // nothing.
  if (++tween.generation == 0) tween.generation = 1;
  --liveCount_;
  dirty_ = true;
  // Items end where they stand, and their OnKill callbacks run before that of the sequence.
  if (tween.isSequence) {
    for (const SequenceItem& item : tween.items) {
      if (item.slot != kNoSlot) Kill(item.slot, false);
    }
  }
  Call(slot, &TweenData::onKill);
  --busy_;
  Compact();
}

int TweenRunner::ForEach(const std::function<bool(TweenData&)>& match,
                         const std::function<void(std::uint32_t)>& visit) {
  ++busy_;
  int touched = 0;
  // Fixed before the walk, so tweens made by a visit are not visited. Each match is tested at its
  // turn, so one killed by an earlier visit is passed over.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t slot = order_[i];
    TweenData& tween = slots_[slot];
    if (!tween.live || tween.owner != kNoSlot || !match(tween)) continue;
    visit(slot);
    ++touched;
  }
  --busy_;
  Compact();
  return touched;
}

// On refusal the child keeps its state and goes on as a tween of its own.
bool TweenRunner::Adopt(std::uint32_t sequence, Tween child, double at) {
  TweenData* item = Find(child);
  TweenData& owner = slots_[sequence];
  if (!owner.live || !item || item == &owner || item->owner != kNoSlot) {
    Log::Error(kTag, "A sequence was given a tween that is dead, its own or already placed");
    return false;
  }
  if (item->loops < 0) {
    Log::Error(kTag, "A tween that loops forever cannot be placed in a sequence");
    return false;
  }
  item->owner = sequence;
  owner.items.push_back({child.index(), at, {}});
  owner.lastItemStart = at;
  // Delay and loops are read here, so set them before placing. At 0.5 with delay 0.1, duration 0.4
  // and 2 loops the item ends at 1.4, and the timeline grows only if it was shorter.
  owner.duration = std::max(owner.duration, float(at + item->delay + double(item->duration) * item->loops));
  return true;
}

void TweenRunner::AddCallback(std::uint32_t sequence, double at, std::function<void()> callback) {
  TweenData& owner = slots_[sequence];
  if (!owner.live) return;
  // The missing slot marks the item as a callback. The last item's start is left alone, so Join
  // still goes by the last tween.
  owner.items.push_back({kNoSlot, at, std::move(callback)});
  owner.duration = std::max(owner.duration, float(at));
}

double TweenRunner::LastItemStart(std::uint32_t sequence) const { return slots_[sequence].lastItemStart; }

// The only place where slots are freed, and only when no walk or callback is under way, so an
// index in use is never handed out again. The reset drops the callbacks with what they captured;
// the generation is carried over to keep old handles dead.
void TweenRunner::Compact() {
  if (busy_ > 0 || !dirty_) return;
  dirty_ = false;
  std::erase_if(order_, [this](std::uint32_t slot) {
    TweenData& tween = slots_[slot];
    if (tween.live) return false;
    std::uint32_t generation = tween.generation;
    tween = TweenData{};
    tween.generation = generation;
    free_.push_back(slot);
    return true;
  });
}

}  // namespace engine::tween::detail
