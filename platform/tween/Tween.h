#pragma once
// Tweens: values moved over time by the engine, one frame at a time.
//
//   tween::Tween pulse = tween::Scale(container, 1.2f, 0.5f)
//                            .SetEase(tween::Ease::InOutSine)
//                            .SetLoops(-1, tween::LoopType::Yoyo)
//                            .SetUnscaledTime(true);        // plays while the game is paused
//   ...
//   tween::Kill(container);      // every tween of that target, left where it stands
//   pulse.Kill(true);            // or this one, jumped to its end
//
// Life of a tween: made by a factory (Tweens.h, UiTweens.h) or as a Sequence; it first moves in
// the frame after the one it was made in. It waits its delay, then starts: it reads its start
// value (unless From() gave one) and calls OnStart. Each frame it advances by the frame's game
// time (scaled: stops while the time scale is 0) or, with SetUnscaledTime(true), by the frame's
// real time, writes its value and calls OnUpdate. At the end of each loop it calls OnStepComplete;
// at the end of the last one OnComplete, and then it is killed (OnKill). A paused tween keeps its
// time and value. Tweens run in the Update systems phase, after the routines.
//
// Targets: a tween of a transform or widget has that as its target; a value tween may be given one
// with SetTarget(). A tween whose target is destroyed (or being destroyed) is killed without
// touching it. Kill, IsTweening, Pause and Play work by target; KillById and friends by an id that
// a screen gives to the tweens it starts, so it can stop its own and no one else's.
//
// Handles are generation-checked: once a tween is killed, every call on its handle does nothing
// and IsActive() is false. Callbacks may kill or make tweens, their own included. An exception
// escaping a callback is logged under "Tween" and the tween goes on.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Ease.h"

namespace engine::tween {

// What a tween moves, for killing and finding tweens, and to stop them when it is destroyed.
class Target {
 public:
  Target() = default;
  Target(SceneObject object) : kind_(Kind::Object), value_(Pack(object.id())) {}    // NOLINT: implicit on purpose
  Target(Transform transform) : kind_(Kind::Object), value_(Pack(transform.id())) {}  // NOLINT
  Target(const Component* component)                                                  // NOLINT
      : kind_(component ? Kind::Component : Kind::None), value_(component ? Pack(component->id()) : 0) {}
  // Any other owner: tweens with this key are found by it and never stop on their own.
  static Target Key(const void* key);

  bool empty() const { return kind_ == Kind::None; }
  // False once an object or component target is destroyed or being destroyed.
  bool alive() const;
  friend bool operator==(const Target&, const Target&) = default;

 private:
  enum class Kind : std::uint8_t { None, Object, Component, Key };
  template <class Tag>
  static std::uint64_t Pack(Id<Tag> id) {
    return (std::uint64_t(id.generation) << 32) | id.index;
  }

  Kind kind_ = Kind::None;
  std::uint64_t value_ = 0;
};

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop goes on from where the last one ended
};

class Tween {
 public:
  Tween() = default;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

  // Settings. Each gives the handle back for chaining; on a dead handle they do nothing.
  Tween SetEase(Ease ease);                    // default OutQuad
  Tween SetDelay(float seconds);               // before the first loop only
  Tween SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever; 0 counts as 1
  Tween SetUnscaledTime(bool unscaled = true); // real time instead of game time
  Tween SetId(std::string id);
  Tween SetTarget(Target target);
  Tween SetRelative(bool relative = true);     // the end value is an offset from the start value
  Tween OnStart(std::function<void()> callback);
  Tween OnUpdate(std::function<void()> callback);
  Tween OnStepComplete(std::function<void()> callback);
  Tween OnComplete(std::function<void()> callback);
  Tween OnKill(std::function<void()> callback);

  // Kills it: left where it is, or (complete) first jumped to its end with OnComplete called. A
  // tween looping forever completes its current loop. A tween inside a sequence is not killed on
  // its own: kill the sequence.
  void Kill(bool complete = false);
  // Jumps to the end and completes (then it is killed).
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  // Seconds it has run, its delay included, and the length of one loop.
  double elapsed() const;
  float duration() const;
  int completedLoops() const;

  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// Controls over the current engine's tweens (sequences count; tweens inside sequences do not).
// Each gives how many tweens it touched.
int Kill(Target target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int Pause(Target target);
int Play(Target target);
int PauseById(std::string_view id);
int PlayById(std::string_view id);
// True while the target has an active tween (with onlyPlaying: one that is not paused).
bool IsTweening(Target target, bool onlyPlaying = false);
// Active tweens, those inside sequences included.
int activeCount();

}  // namespace engine::tween
