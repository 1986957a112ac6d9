/*
 * Takes the review client through its two steps, requesting a flow and launching it with the
 * handle received, while StoreReviews is scripted with the answer to each. Callbacks never run
 * inside the call that takes them; the next engine frame delivers the answer. The tests check the
 * answers, the store's counts, the log and the rule that a handle works once.
 */
#include "platform/os/Review.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace os {
namespace {

// An empty field means that no answer came, which differs from an answer carrying an error.
struct Answers {
  std::optional<ReviewError> requested;
  std::optional<ReviewHandle> handle;
  std::optional<ReviewError> launched;
};

// Requests a flow and, when it gives a handle, launches it; one frame for each answer.
Answers RunFlow(engine::Engine& engine, ReviewClient& client) {
  Answers answers;
  // The callback writes to a local by reference, so the frame that delivers the answer has to run
  // before this function returns.
  client.RequestReviewFlow([&](ReviewError error, std::optional<ReviewHandle> handle) {
    answers.requested = error;
    answers.handle = handle;
  });
  EXPECT_FALSE(answers.requested) << "the answer comes later, on the main thread";
  engine.RunFrame(1.0 / 60);
  // A failed request gives no handle, so launched stays empty.
  if (!answers.handle) return answers;
  client.LaunchReviewFlow(*answers.handle, [&](ReviewError error) { answers.launched = error; });
  EXPECT_FALSE(answers.launched);
  engine.RunFrame(1.0 / 60);
  return answers;
}

TEST(Review, EachStepAnswersAsTheStoreIsScriptedAndIsLogged) {
  struct Case {
    const char* name;
    ReviewError request, launch;
    std::optional<ReviewError> launched;  // none: no launch
    int shown;
  };
  const Case cases[] = {
      {"both succeed", ReviewError::NoError, ReviewError::NoError, ReviewError::NoError, 1},
      {"the request fails", ReviewError::NetworkError, ReviewError::NoError, std::nullopt, 0},
      {"the launch fails", ReviewError::NoError, ReviewError::InternalError, ReviewError::InternalError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so the store's counts start from zero.
    engine::Engine engine;
    StoreReviews::Current().setRequestAnswer(c.request);
    StoreReviews::Current().setLaunchAnswer(c.launch);
    ReviewClient client;
    engine::LogCapture log;
    const Answers answers = RunFlow(engine, client);
    EXPECT_EQ(answers.requested, c.request);
    EXPECT_EQ(answers.handle.has_value(), c.request == ReviewError::NoError);
    EXPECT_EQ(answers.launched, c.launched);
    EXPECT_EQ(StoreReviews::Current().requests(), 1);
    // A launch that fails still counts as a launch but shows nothing: the third case ends with one
    // launch and no flow shown.
    EXPECT_EQ(StoreReviews::Current().launches(), c.launched ? 1 : 0);
    EXPECT_EQ(StoreReviews::Current().flowsShown(), c.shown);
    EXPECT_TRUE(log.Contains("ReviewClient.RequestReviewFlow()"));
    EXPECT_TRUE(log.ContainsFragment(std::string("ReviewClient.RequestReviewFlow -> ") +
                                     std::string(ToString(c.request))));
    if (c.launched) {
      EXPECT_TRUE(log.Contains("ReviewClient.LaunchReviewFlow -> " + std::string(ToString(*c.launched))));
    }
  }
}

TEST(Review, AHandleIsGoodForOneLaunchAndEachRequestGivesItsOwn) {
  engine::Engine engine;
  ReviewClient client;
  const Answers first = RunFlow(engine, client);
  const Answers second = RunFlow(engine, client);
  ASSERT_TRUE(first.handle && second.handle);
  EXPECT_NE(first.handle->id(), second.handle->id());
  EXPECT_EQ(second.launched, ReviewError::NoError);

  std::optional<ReviewError> again;
  // RunFlow has already used this handle up, so the store refuses it.
  client.LaunchReviewFlow(*first.handle, [&](ReviewError error) { again = error; });
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(again, ReviewError::InvalidHandle);
  client.LaunchReviewFlow(ReviewHandle(), [&](ReviewError error) { again = error; });
  // Clears the earlier InvalidHandle before the frame runs, so the value checked next can only
  // come from the launch with the empty handle.
  again.reset();
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(again, ReviewError::InvalidHandle);
  // Only the two launches inside RunFlow showed a flow; the two refused ones added none.
  EXPECT_EQ(StoreReviews::Current().flowsShown(), 2);
}

}  // namespace
}  // namespace os
