// Lifetime: a lazily made cancellation source, canceled at the end.

#include "platform/async/Lifetime.h"

namespace engine {

void Lifetime::End() {
  if (ended_) return;
  ended_ = true;
  if (source_) source_->Cancel();
}

CancellationToken Lifetime::token() const {
  if (!source_) {
    source_.emplace();
    if (ended_) source_->Cancel();
  }
  return source_->token();
}

}  // namespace engine
