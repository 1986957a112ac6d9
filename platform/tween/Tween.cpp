// Tween handles and the controls over all tweens of the current engine.

#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/detail/TweenRunner.h"

namespace engine::tween {
namespace {

using detail::TweenData;
using detail::TweenRunner;

// The live tween of a handle, or none.
TweenData* Live(Tween handle) {
  // Without a runner no tween can be alive, so every handle then reads as dead.
  TweenRunner* runner = TweenRunner::Find();
  return runner ? runner->Find(handle) : nullptr;
}

// All settings go through here. The handle comes back even when its tween is dead, so a chain of
// settings needs no checks.
template <class F>
Tween Change(Tween handle, F&& change) {
  if (TweenData* tween = Live(handle)) change(*tween);
  return handle;
}

// Runs `act` on each match and returns how many there were. The runner's walk passes over tweens
// inside sequences, so the functions built on this reach them only through their sequence.
int Each(const std::function<bool(TweenData&)>& match, const std::function<void(TweenRunner&, std::uint32_t)>& act) {
  TweenRunner* runner = TweenRunner::Find();
  if (!runner) return 0;
  return runner->ForEach(match, [&](std::uint32_t slot) { act(*runner, slot); });
}

}  // namespace

// The address serves only as a number to compare and is never read through. A null key gives an
// empty target.
Target Target::Key(const void* key) {
  Target target;
  target.kind_ = key ? Kind::Key : Kind::None;
  target.value_ = std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
  return target;
}

// Undoes Pack: the index is in the low 32 bits and the generation in the high 32, so index 5 of
// generation 2 is stored as 0x200000005. The generation keeps a reused index from passing for the
// old object.
bool Target::alive() const {
  const std::uint32_t index = std::uint32_t(value_ & 0xffffffffu);
  const std::uint32_t generation = std::uint32_t(value_ >> 32);
  switch (kind_) {
    case Kind::None:
    case Kind::Key:
      return true;
    case Kind::Object: {
      SceneObject object(ObjectId{index, generation});
      return object && !object.isDestroying();
    }
    case Kind::Component: {
      Component* component = engine::detail::ResolveComponent(ComponentId{index, generation});
      return component && !component->isDestroying();
    }
  }
  return false;
}

Tween Tween::SetEase(Ease ease) {
  return Change(*this, [&](TweenData& t) { t.ease = ease; });
}
// A negative delay counts as none.
Tween Tween::SetDelay(float seconds) {
  return Change(*this, [&](TweenData& t) { t.delay = std::max(seconds, 0.0f); });
}
Tween Tween::SetLoops(int loops, LoopType type) {
  return Change(*this, [&](TweenData& t) {
    if (t.owner != detail::kNoSlot && loops < 0) return;  // a placed tween must end
    // Any negative count becomes -1, the one form of "forever", and 0 becomes 1.
    t.loops = loops < 0 ? -1 : std::max(loops, 1);
    t.loopType = type;
  });
}
Tween Tween::SetUnscaledTime(bool unscaled) {
  return Change(*this, [&](TweenData& t) { t.unscaled = unscaled; });
}
Tween Tween::SetId(std::string id) {
  return Change(*this, [&](TweenData& t) { t.id = std::move(id); });
}
Tween Tween::SetTarget(Target target) {
  return Change(*this, [&](TweenData& t) { t.target = target; });
}
Tween Tween::SetRelative(bool relative) {
  return Change(*this, [&](TweenData& t) {
    // Startup adds the start value into the end value once, so a change after that could no longer
    // be applied.
    if (!t.started) t.relative = relative;
  });
}
// There is one callback per event: setting another replaces the first.
Tween Tween::OnStart(std::function<void()> callback) {
  return Change(*this, [&](TweenData& t) { t.onStart = std::move(callback); });
}
Tween Tween::OnUpdate(std::function<void()> callback) {
  return Change(*this, [&](TweenData& t) { t.onUpdate = std::move(callback); });
}
Tween Tween::OnStepComplete(std::function<void()> callback) {
  return Change(*this, [&](TweenData& t) { t.onStepComplete = std::move(callback); });
}
Tween Tween::OnComplete(std::function<void()> callback) {
  return Change(*this, [&](TweenData& t) { t.onComplete = std::move(callback); });
}
Tween Tween::OnKill(std::function<void()> callback) {
  return Change(*this, [&](TweenData& t) { t.onKill = std::move(callback); });
}

void Tween::Kill(bool complete) {
  TweenRunner* runner = TweenRunner::Find();
  TweenData* tween = runner ? runner->Find(*this) : nullptr;
  // A placed tween is left alone, since its sequence still holds its slot. The runner itself can
  // kill one, as it does when the sequence dies.
  if (tween && tween->owner == detail::kNoSlot) runner->Kill(index_, complete);
}

// The frame pass skips a paused tween, so its elapsed time stands still. A sequence drives its
// items without looking at their own flag.
void Tween::Pause() {
  Change(*this, [](TweenData& t) { t.paused = true; });
}
void Tween::Play() {
  Change(*this, [](TweenData& t) { t.paused = false; });
}

bool Tween::IsActive() const { return Live(*this) != nullptr; }
bool Tween::IsPlaying() const {
  TweenData* tween = Live(*this);
  return tween && !tween->paused;
}
// Only the frame pass adds to this time, so a tween driven by a sequence does not advance it.
double Tween::elapsed() const {
  TweenData* tween = Live(*this);
  return tween ? tween->elapsed : 0;
}
// For a sequence this is the timeline's length so far, which is where Append and AppendCallback
// place the next item.
float Tween::duration() const {
  TweenData* tween = Live(*this);
  return tween ? tween->duration : 0;
}
int Tween::completedLoops() const {
  TweenData* tween = Live(*this);
  return tween ? tween->completedLoops : 0;
}

// An empty target equals that of every tween left without one, sequences included, and so matches
// them all.
int Kill(Target target, bool complete) {
  return Each([&](TweenData& t) { return t.target == target; },
              [&](TweenRunner& runner, std::uint32_t slot) { runner.Kill(slot, complete); });
}
int KillById(std::string_view id, bool complete) {
  return Each([&](TweenData& t) { return t.id == id; },
              [&](TweenRunner& runner, std::uint32_t slot) { runner.Kill(slot, complete); });
}
// Tweens made by callbacks during this call are not visited and live on.
int KillAll(bool complete) {
  return Each([](TweenData&) { return true; },
              [&](TweenRunner& runner, std::uint32_t slot) { runner.Kill(slot, complete); });
}

// Matches that were paused already are counted too.
int Pause(Target target) {
  return Each([&](TweenData& t) { return t.target == target; },
              [](TweenRunner& runner, std::uint32_t slot) { runner.slot(slot).paused = true; });
}
int Play(Target target) {
  return Each([&](TweenData& t) { return t.target == target; },
              [](TweenRunner& runner, std::uint32_t slot) { runner.slot(slot).paused = false; });
}
int PauseById(std::string_view id) {
  return Each([&](TweenData& t) { return t.id == id; },
              [](TweenRunner& runner, std::uint32_t slot) { runner.slot(slot).paused = true; });
}
int PlayById(std::string_view id) {
  return Each([&](TweenData& t) { return t.id == id; },
              [](TweenRunner& runner, std::uint32_t slot) { runner.slot(slot).paused = false; });
}

// The visit does nothing; only the number of matches matters.
bool IsTweening(Target target, bool onlyPlaying) {
  return Each([&](TweenData& t) { return t.target == target && !(onlyPlaying && t.paused); },
              [](TweenRunner&, std::uint32_t) {}) > 0;
}

int activeCount() {
  // Reads a counter kept by Make and Kill, so nothing is walked.
  TweenRunner* runner = TweenRunner::Find();
  return runner ? runner->liveCount() : 0;
}

}  // namespace engine::tween
