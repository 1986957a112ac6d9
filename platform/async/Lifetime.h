#pragma once
// Lifetime: whether an owner is still there, for the callbacks and tasks that may outlive it.
//
//   class Downloader {
//    public:
//     void Start() {
//       http.Get(url, lifetime_.Guard([this](Response response) { OnResponse(response); }));
//       RefreshLater(lifetime_.token());          // a task coroutine that takes the owner's token
//     }
//    private:
//     engine::Lifetime lifetime_;  // the last member, so it ends before the others go
//   };
//
// A lifetime ends when End() is called or it is destroyed; a callback wrapped by Guard does nothing
// from then on, whatever it is given, and token() is canceled then (before End returns), so work
// that takes the token stops too. Every component has one, ended before its OnDestroyed
// (Component::lifetime()); other owners keep their own as a member.
//
// Threads: End, token and Guard are called on the owner's thread; tokens and guards may be read on
// any. A guarded callback that runs on another thread while the owner is being destroyed is not
// held off, so run guarded callbacks on the owner's thread (post them to the main thread first).
// Neither copied nor moved: it is its owner's.

#include <functional>
#include <optional>
#include <utility>

#include "platform/async/Cancellation.h"

namespace engine {

class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { End(); }

  // Ends the lifetime once: the token is canceled (its callbacks run here) and guards go quiet.
  void End();
  bool ended() const { return ended_; }

  // Canceled when the lifetime ends; already canceled when it has.
  CancellationToken token() const;

  // `callback` wrapped so that it runs only while the lifetime has not ended. The wrapper takes any
  // arguments `callback` does and gives nothing back; it keeps the lifetime's state, not the owner.
  template <class F>
  auto Guard(F callback) const {
    return [token = token(), callback = std::move(callback)](auto&&... args) mutable {
      if (!token.isCancellationRequested()) std::invoke(callback, std::forward<decltype(args)>(args)...);
    };
  }

 private:
  // Made on the first token(): most owners never hand one out.
  mutable std::optional<CancellationTokenSource> source_;
  bool ended_ = false;
};

}  // namespace engine
