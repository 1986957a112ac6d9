#pragma once
// The current engine's tweens and the frame system that moves them. Private to platform/tween.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace engine::tween::detail {

using Values = std::array<float, 4>;

// How a value tween writes its value. What each frame reads comes first.
struct Track {
  enum class Mix : std::uint8_t { Lerp, Rotation, Punch };
  Mix mix = Mix::Lerp;
  bool integer = false;
  int count = 1;  // components used in Values
  int vibrato = 10;
  float elasticity = 1;
  Values end{};  // the end value; the punch for Mix::Punch; a quaternion (x, y, z, w) for Mix::Rotation
  std::function<void(const Values&)> write;
  std::function<void(Values&)> read;
};

constexpr std::uint32_t kNoSlot = 0xffffffffu;

struct SequenceItem {
  std::uint32_t slot = kNoSlot;  // kNoSlot: a callback
  double at = 0;
  std::function<void()> callback;
};

// One tween. The fields each frame reads come first, so that a frame over many tweens touches
// as few cache lines as it can.
struct TweenData {
  bool live = false;
  bool paused = false;
  bool unscaled = false;
  bool started = false;
  bool completeFired = false;
  bool isSequence = false;
  bool relative = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::uint32_t owner = kNoSlot;  // the sequence that drives it
  std::uint32_t generation = 1;
  int loops = 1;
  int completedLoops = 0;
  float duration = 0;
  float delay = 0;
  std::uint64_t createdFrame = 0;
  double elapsed = 0;
  Target target;
  Values start{};
  Values change{};
  Track track;
  std::function<void()> onUpdate;

  std::function<void()> onStart, onStepComplete, onComplete, onKill;
  std::string id;
  std::vector<SequenceItem> items;
  double sequenceTime = -1;  // where the sequence's items were last rendered, within the loop
  int sequenceLoop = 0;
  double lastItemStart = 0;
};

class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine);
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The current engine's runner (made on first use), or none without an engine.
  static TweenRunner* Current();
  // The same, but never made: none before the first tween.
  static TweenRunner* Find();

  Tween Make(Target target, Track track, float duration);
  Tween MakeSequence();
  // The live tween of a handle, or none.
  TweenData* Find(Tween handle);
  TweenData& slot(std::uint32_t index) { return slots_[index]; }

  void Kill(std::uint32_t slot, bool complete);
  // Calls `visit` on each live top-level tween; gives how many it was called on.
  int ForEach(const std::function<bool(TweenData&)>& match, const std::function<void(std::uint32_t)>& visit);
  int liveCount() const { return liveCount_; }

  // Sequences.
  bool Adopt(std::uint32_t sequence, Tween child, double at);  // false when the child cannot be placed
  void AddCallback(std::uint32_t sequence, double at, std::function<void()> callback);
  // When the last item placed begins (for Join).
  double LastItemStart(std::uint32_t sequence) const;

  void Advance();

 private:
  struct Location {
    int loop = 0;
    double fraction = 0;  // within the loop, 0..1
    bool finished = false;
  };
  Location Locate(const TweenData& tween, double local) const;
  // Brings the tween to `time` (since it was made, its delay included).
  void Render(std::uint32_t slot, double time);
  void RenderAt(std::uint32_t slot, const Location& where);
  void Startup(TweenData& tween);
  void Apply(std::uint32_t slot, const Location& where);
  void RenderItems(std::uint32_t slot, double to, int loop);
  void RenderItemsTo(std::uint32_t slot, double to);
  void Call(std::uint32_t slot, std::function<void()> TweenData::*callback);
  std::uint32_t Allocate();
  void Compact();

  Engine& engine_;
  std::deque<TweenData> slots_;  // a deque: references stay valid while callbacks add tweens
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> free_;
  int busy_ = 0;  // > 0 while walking or calling out: slots are not reused then
  int liveCount_ = 0;
  bool dirty_ = false;
  SystemHandle advance_;
};

}  // namespace engine::tween::detail
