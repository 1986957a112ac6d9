#pragma once
// The store's in-app review client, as the game calls it: ask the store for a review flow, which
// answers with a single-use handle, then launch the flow with that handle. Each step answers
// asynchronously on the main thread (in a later task drain) with an error code; each call and
// answer is logged with the tag "OS".
//
//   os::ReviewClient client;
//   client.RequestReviewFlow([&](os::ReviewError error, std::optional<os::ReviewHandle> handle) {
//     if (error != os::ReviewError::NoError) return;        // nothing is shown to the player
//     client.LaunchReviewFlow(*handle, [](os::ReviewError ended) { ... });
//   });
//
// A handle is good for one launch: launching it again answers InvalidHandle, as does an empty one.
// The store's side (StoreReviews, tests and tools) scripts each step's answer and counts the calls;
// one per engine. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine

namespace os {

enum class ReviewError {
  NoError,
  StoreNotFound,   // no store app on the phone
  NetworkError,    // the store could not be reached
  InvalidHandle,   // a launch without a handle, or with one already used
  InternalError,   // the store failed
};
std::string_view ToString(ReviewError error);

// What a successful request gives: the key to one launch of the review flow.
class ReviewHandle {
 public:
  ReviewHandle() = default;
  bool valid() const { return id_ != 0; }
  std::uint64_t id() const { return id_; }
  friend bool operator==(const ReviewHandle&, const ReviewHandle&) = default;

 private:
  friend class ReviewClient;
  explicit ReviewHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

class ReviewClient {
 public:
  using RequestAnswer = std::function<void(ReviewError, std::optional<ReviewHandle>)>;
  using LaunchAnswer = std::function<void(ReviewError)>;

  // Asks for a review flow; `answered` gets the error and, with NoError, a fresh handle.
  void RequestReviewFlow(RequestAnswer answered);
  // Launches the flow of `handle`; `ended` runs once the flow has ended, with its error.
  void LaunchReviewFlow(const ReviewHandle& handle, LaunchAnswer ended);
};

// The store's side of reviews.
class StoreReviews {
 public:
  static StoreReviews& Current();
  StoreReviews() = default;
  StoreReviews(const StoreReviews&) = delete;
  StoreReviews& operator=(const StoreReviews&) = delete;

  // How the next requests and launches answer (NoError unless set).
  void setRequestAnswer(ReviewError error) { requestAnswer_ = error; }
  ReviewError requestAnswer() const { return requestAnswer_; }
  void setLaunchAnswer(ReviewError error) { launchAnswer_ = error; }
  ReviewError launchAnswer() const { return launchAnswer_; }

  int requests() const { return requests_; }
  int launches() const { return launches_; }
  // The flows that were shown to the player (launches that answered NoError).
  int flowsShown() const { return flowsShown_; }

 private:
  friend class ReviewClient;
  ReviewError requestAnswer_ = ReviewError::NoError;
  ReviewError launchAnswer_ = ReviewError::NoError;
  int requests_ = 0;
  int launches_ = 0;
  int flowsShown_ = 0;
  std::uint64_t lastHandle_ = 0;
  std::vector<std::uint64_t> usedHandles_;
};

}  // namespace os
