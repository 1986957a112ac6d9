/*
 * Builds a timeline by handing tweens and callbacks to the runner, which stores them as items of
 * the sequence's own slot. Each placing method works out a start time from what was placed before,
 * so the order of calls shapes the result. On a dead sequence they do nothing and still return it
 * for chaining.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/detail/TweenRunner.h"

namespace engine::tween {
namespace {

using detail::TweenRunner;

// The runner when this handle's sequence is alive.
TweenRunner* RunnerOf(const Tween& sequence) {
  TweenRunner* runner = TweenRunner::Find();
  return runner && runner->Find(sequence) ? runner : nullptr;
}

}  // namespace

Sequence Sequence::Create() {
  TweenRunner* runner = TweenRunner::Current();
  return runner ? Sequence(runner->MakeSequence()) : Sequence();
}

Sequence& Sequence::Append(Tween tween) {
  if (TweenRunner* runner = RunnerOf(*this)) runner->Adopt(index(), tween, duration());
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  // Only placed tweens move this start: after a 1 s and a 0.5 s Append it is 1.0, and an interval
  // or callback added since does not change it.
  if (TweenRunner* runner = RunnerOf(*this)) runner->Adopt(index(), tween, runner->LastItemStart(index()));
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  if (TweenRunner* runner = RunnerOf(*this)) runner->Adopt(index(), tween, std::max(seconds, 0.0f));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenRunner* runner = RunnerOf(*this)) {
    // No item is stored; the longer duration is what pushes the next Append back.
    runner->slot(index()).duration += std::max(seconds, 0.0f);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenRunner* runner = RunnerOf(*this)) runner->AddCallback(index(), duration(), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (TweenRunner* runner = RunnerOf(*this)) runner->AddCallback(index(), std::max(seconds, 0.0f), std::move(callback));
  return *this;
}

}  // namespace engine::tween
