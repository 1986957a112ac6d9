// The phone stand-in's in-app review client: answers scripted per step, handles good for one launch.

#include "platform/os/Review.h"

#include <algorithm>
#include <string>

#include "platform/async/Task.h"
#include "platform/base/Log.h"
#include "platform/engine/EngineLocal.h"

namespace os {
namespace {

// Plays both sides of a store review: the client takes the scripted answers from the engine's
// StoreReviews, updates its counters at once, and posts the callback to the main thread. Handles
// are numbered from 1, since 0 marks an empty one, and launched numbers are remembered so that
// each works once. Nothing here locks, so calls must stay on the main thread.
constexpr const char* kTag = "OS";

}  // namespace

std::string_view ToString(ReviewError error) {
  switch (error) {
    case ReviewError::NoError: return "NoError";
    case ReviewError::StoreNotFound: return "StoreNotFound";
    case ReviewError::NetworkError: return "NetworkError";
    case ReviewError::InvalidHandle: return "InvalidHandle";
    case ReviewError::InternalError: return "InternalError";
  }
  return "?";
}

StoreReviews& StoreReviews::Current() { return engine::EngineLocal<StoreReviews>::Get(); }

void ReviewClient::RequestReviewFlow(RequestAnswer answered) {
  StoreReviews& store = StoreReviews::Current();
  ++store.requests_;
  engine::Log::Info(kTag, "ReviewClient.RequestReviewFlow()");
  // The answer is fixed at the time of the call; changing the script before the posted task runs
  // does not affect it.
  const ReviewError error = store.requestAnswer_;
  std::optional<ReviewHandle> handle;
  // A failed request uses up no number, so the newest issued handle stays equal to lastHandle_.
  if (error == ReviewError::NoError) handle = ReviewHandle(++store.lastHandle_);
  engine::MainThread::Current().Post([error, handle, answered = std::move(answered)] {
    engine::Log::Info(kTag, "ReviewClient.RequestReviewFlow -> " + std::string(ToString(error)) +
                                (handle ? ", handle " + std::to_string(handle->id()) : ""));
    if (answered) answered(error, handle);
  });
}

void ReviewClient::LaunchReviewFlow(const ReviewHandle& handle, LaunchAnswer ended) {
  StoreReviews& store = StoreReviews::Current();
  ++store.launches_;
  engine::Log::Info(kTag, "ReviewClient.LaunchReviewFlow(handle " + std::to_string(handle.id()) + ")");
  const bool used = std::find(store.usedHandles_.begin(), store.usedHandles_.end(), handle.id()) !=
                    store.usedHandles_.end();
  ReviewError error = store.launchAnswer_;
  // A number above lastHandle_ was not issued by this store: with two handles given out, 3 is
  // refused. This refusal replaces whatever answer was scripted.
  if (!handle.valid() || used || handle.id() > store.lastHandle_) {
    error = ReviewError::InvalidHandle;
  } else {
    // The handle is spent even when the scripted answer is an error, so a retry after NetworkError
    // needs a new request.
    store.usedHandles_.push_back(handle.id());
    if (error == ReviewError::NoError) ++store.flowsShown_;
  }
  engine::MainThread::Current().Post([error, ended = std::move(ended)] {
    engine::Log::Info(kTag, "ReviewClient.LaunchReviewFlow -> " + std::string(ToString(error)));
    if (ended) ended(error);
  });
}

}  // namespace os
