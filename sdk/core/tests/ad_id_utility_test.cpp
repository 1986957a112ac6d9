/*
 * Checks how the advertising id reaches callers of FetchAndDo on a faked phone. Until an id is
 * known, callbacks are answered from a later frame; once one is known, they are answered inside
 * the call. Failed and empty answers are not kept, so a later call asks again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/os/Phone.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/utilities/AdIdUtility.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Toskel::Utilities {
namespace {

class AdId : public ::testing::Test {
 protected:
  AdId() {
    // The dispatcher has to exist before the first frame, since queued answers are handed out in
    // its drain.
    CorvaneMainThreadDispatcher::Instance();
    phone.setAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
  }
  AdIdUtility::Callback Record() {
    return [this](const std::optional<std::string>& id) { answers.push_back(id); };
  }

  testing::FreshState fresh;
  engine::Engine engine;
  os::Phone& phone = os::Phone::Current();
  std::vector<std::optional<std::string>> answers;
};

TEST_F(AdId, TheFirstAnswersComeFromTheNextDrainAndLaterOnesAtOnce) {
  AdIdUtility::FetchAndDo(Record());
  AdIdUtility::FetchAndDo(Record());  // before the first lookup ended: a second lookup is queued
  EXPECT_TRUE(answers.empty());
  engine.RunFrame(0.016);
  const std::optional<std::string> id = "38400000-8cf0-11bd-b23e-10b96e40000d";
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{id, id}));
  EXPECT_EQ(phone.advertisingIdLookups(), 1);  // the second one reused the kept lookup result

  // The id is known by now, so the callback runs before FetchAndDo returns, with no frame in
  // between.
  AdIdUtility::FetchAndDo(Record());
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers.back(), id);
  AdIdUtility::FetchAndDo({});  // no callback: nothing to call
}

TEST_F(AdId, AFailedOrEmptyAnswerIsLoggedOrGivenAndLookedUpAgainNextTime) {
  struct Case {
    const char* name;
    os::AdvertisingIdMode mode;
    std::optional<std::string> answer;
    bool logged;
    int lookupsAfterTwoCalls;
  };
  // A lookup that failed is made again, giving two lookups for two calls. If the lookup worked but
  // its id was empty or could not be read, its result serves the second call too and the count
  // stays at one.
  const std::vector<Case> cases = {
      {"the lookup fails", os::AdvertisingIdMode::LookupFails, std::nullopt, true, 2},
      {"reading the id fails", os::AdvertisingIdMode::ReadFails, std::nullopt, true, 1},
      {"the id is empty", os::AdvertisingIdMode::Empty, std::string(), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture was built once for the whole table, so each case resets the state and makes an
    // engine of its own, which hides the fixture's.
    testing::FreshState::Reset();
    engine::Engine engine;
    CorvaneMainThreadDispatcher::Instance();
    os::Phone& phone = os::Phone::Current();
    phone.setAdvertisingIdMode(c.mode, "no advertising services");
    engine::LogCapture log;
    answers.clear();
    AdIdUtility::FetchAndDo(Record());
    engine.RunFrame(0.016);
    AdIdUtility::FetchAndDo(Record());
    EXPECT_TRUE(answers.size() == 1u);  // not kept: the second call waits for another lookup
    engine.RunFrame(0.016);
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{c.answer, c.answer}));
    EXPECT_EQ(phone.advertisingIdLookups(), c.lookupsAfterTwoCalls);
    const std::string line = "Error while fetching Ad ID\n[" + engine::Application::identifier() + "]";
    // An empty id is passed on as an answer and logs nothing; a missing one logs the error line
    // and the phone's message.
    EXPECT_EQ(log.Contains(engine::LogType::Error, line), c.logged);
    EXPECT_EQ(log.ContainsFragment("no advertising services"), c.logged);
  }
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Utilities
