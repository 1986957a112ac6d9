#pragma once
// Sequences: tweens and callbacks placed on one timeline that plays, loops and dies as one tween.
//
//   tween::Sequence show = tween::Sequence::Create();
//   show.Append(tween::Scale(badge, 1.2f, 0.2f))        // 0.0 .. 0.2
//       .Join(tween::Fade(glow, 1, 0.2f))               // beside it
//       .AppendInterval(0.5f)                           // 0.2 .. 0.7
//       .AppendCallback([&] { ready = true; })          // at 0.7
//       .Append(tween::Scale(badge, 1.0f, 0.2f));       // 0.7 .. 0.9
//   show.SetUnscaledTime().OnComplete(...);
//
// A placed tween is driven by the sequence: its own time scale setting is ignored and it cannot
// be killed, paused or given endless loops on its own. Killing the sequence kills what it holds.
// The sequence's ease is not used; each placed tween keeps its own. Callbacks run when the
// sequence's time passes their place going forward. A restart loop plays everything again from
// the start values; a yoyo loop plays it backwards.

#include <functional>

#include "platform/tween/Tween.h"

namespace engine::tween {

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  // At the end of the timeline.
  Sequence& Append(Tween tween);
  // At the start of the item placed last.
  Sequence& Join(Tween tween);
  // At `seconds` from the start.
  Sequence& Insert(float seconds, Tween tween);
  // Lengthens the timeline by `seconds`.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

 private:
  explicit Sequence(Tween tween) : Tween(tween) {}
};

}  // namespace engine::tween
