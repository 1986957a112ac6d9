#include <gtest/gtest.h>

#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/tests/VendorTestFolder.h"
#include "platform/standins/firebase/Crashlytics.h"
#include "platform/standins/firebase/FirebaseApp.h"
#include "platform/standins/firebase/RemoteConfig.h"

namespace vendor::firebase {
namespace {

using nlohmann::json;

class FirebaseTest : public testing::VendorTest {
 protected:
  // Frames of 0.1 s, letting the Firebase thread answer between them, until `task` is complete.
  int Finish(const engine::AnyTask& task) {
    int frames = 0;
    // The cap ends the loop for a task that never completes: 200 frames are 20 s of engine time.
    // The caller's own checks must then notice the incomplete task.
    while (!task.isCompleted() && frames < 200) {
      // The order matters: time moves on so that a delay can run out, then the vendor thread
      // delivers, then a frame of zero length lets the engine take the answer without adding to
      // the time.
      engine->RunFrame(0.1);
      WaitForCallbacks();
      engine->RunFrame(0.0);  // the answer's continuation
      ++frames;
    }
    return frames;
  }
};

TEST_F(FirebaseTest, TheDependencyCheckAnswersAsScripted) {
  struct Case {
    const char* name;
    json entry;  // null: the shipped behaviour
    std::optional<DependencyStatus> status;
    int errorCode;  // faulted with this code when status is none
  };
  const std::vector<Case> cases = {
      {"shipped", nullptr, DependencyStatus::Available, 0},
      {"an update is required", {{"status", "UnavailableUpdateRequired"}}, DependencyStatus::UnavailableUpdateRequired,
       0},
      {"fails", {{"result", "fail"}, {"errorCode", 7}, {"message", "play services"}}, std::nullopt, 7},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The loop never restores the shipped behaviour, so the case with the null entry has to come
    // first.
    if (!test.entry.is_null()) WriteBehaviour(kFirebase, {{"checkDependencies", test.entry}});
    engine::Task<DependencyStatus> check = FirebaseApp::CheckAndFixDependenciesAsync();
    // Even a successful check must not be complete before a frame has run; game code has to cope
    // with waiting.
    EXPECT_FALSE(check.isCompleted());
    Finish(check);
    if (test.status) {
      EXPECT_EQ(check.Get(), *test.status);
    } else {
      // Written out instead of EXPECT_THROW because the code and message of the exception are
      // checked too.
      try {
        check.Get();
        ADD_FAILURE() << "no failure";
      } catch (const FirebaseException& error) {
        EXPECT_EQ(error.ErrorCode(), test.errorCode);
        EXPECT_STREQ(error.what(), "play services");
      }
    }
  }
  EXPECT_TRUE(log.Contains("call FirebaseApp.CheckAndFixDependenciesAsync()"));
  EXPECT_TRUE(log.Contains("answer FirebaseApp.CheckAndFixDependenciesAsync -> Available on the Firebase thread"));

  WriteBehaviour(kFirebase, {{"checkDependencies", {{"result", "throw"}, {"message", "broken"}}}});
  // Here the call itself throws, unlike "fail" above, where the call returns a task and Get()
  // throws.
  EXPECT_THROW(FirebaseApp::CheckAndFixDependenciesAsync(), FirebaseException);
  EXPECT_EQ(FirebaseApp::DefaultInstance(), FirebaseApp::DefaultInstance());
  EXPECT_EQ(FirebaseApp::DefaultInstance()->Name(), "[DEFAULT]");
}

// No Finish is needed here: these calls take effect at once and can be read back on the next line.
TEST_F(FirebaseTest, TheCrashReporterKeepsWhatItIsTold) {
  EXPECT_FALSE(Crashlytics::IsCrashlyticsCollectionEnabled()) << "off until consent switches it on";
  Crashlytics::SetIsCrashlyticsCollectionEnabled(true);
  Crashlytics::SetUserId("adid-1");
  Crashlytics::SetCustomKey("level", "12");
  Crashlytics::Log("boot");
  EXPECT_TRUE(Crashlytics::IsCrashlyticsCollectionEnabled());
  EXPECT_EQ(Crashlytics::userId(), "adid-1");
  EXPECT_EQ(Crashlytics::customKeys().at("level"), "12");
  EXPECT_EQ(Crashlytics::logLines(), std::vector<std::string>{"boot"});
  EXPECT_TRUE(log.Contains("call Crashlytics.SetUserId(\"adid-1\")"));
}

TEST_F(FirebaseTest, ServerValuesAreSeenOnlyAfterFetchAndActivate) {
  // The keys cover each source: "UnlockPolygonLevel" has a server value (5) and a default (20),
  // "Levels" only a server value, and "Tutorial" only a default.
  WriteBehaviour(kFirebase, json::parse(R"({
    "remoteConfig": { "values": { "Levels": {"LevelList": []}, "UnlockPolygonLevel": "5" } }
  })"));
  FirebaseRemoteConfig& config = FirebaseRemoteConfig::DefaultInstance();
  Finish(config.SetDefaultsAsync({{"UnlockPolygonLevel", std::int64_t(20)}, {"Tutorial", true}}));
  EXPECT_EQ(config.GetValue("UnlockPolygonLevel").Source(), ValueSource::DefaultValue);
  EXPECT_EQ(config.GetValue("UnlockPolygonLevel").LongValue(), 20);
  EXPECT_EQ(config.GetValue("Missing").Source(), ValueSource::StaticValue);

  engine::Task<void> fetch = config.FetchAsync();
  Finish(fetch);
  ASSERT_TRUE(fetch.isCompletedSuccessfully());
  EXPECT_EQ(config.GetValue("UnlockPolygonLevel").LongValue(), 20) << "fetched, not yet active";
  engine::Task<bool> activate = config.ActivateAsync();
  Finish(activate);
  EXPECT_TRUE(activate.Get());
  EXPECT_EQ(config.GetValue("UnlockPolygonLevel").Source(), ValueSource::RemoteValue);
  EXPECT_EQ(config.GetValue("UnlockPolygonLevel").LongValue(), 5);
  EXPECT_EQ(config.GetValue("Levels").StringValue(), R"({"LevelList":[]})") << "JSON reaches the game as text";
  // Activation does not remove defaults, so a key the server does not list still gives its own.
  EXPECT_TRUE(config.GetValue("Tutorial").BooleanValue());
  engine::Task<bool> again = config.ActivateAsync();
  Finish(again);
  EXPECT_FALSE(again.Get()) << "nothing new to activate";
  // "UnlockPolygonLevel" is both active and a default but is listed once.
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"Levels", "Tutorial", "UnlockPolygonLevel"}));
}

TEST_F(FirebaseTest, FetchesHonourTheCacheTheTimeOutAndScriptedFailures) {
  FirebaseRemoteConfig& config = FirebaseRemoteConfig::DefaultInstance();
  // A time-out of 1 s and a minimum fetch interval of 60 s, both given in milliseconds.
  Finish(config.SetConfigSettingsAsync({1000, 60'000}));
  Finish(config.FetchAsync());
  Finish(config.FetchAsync());
  EXPECT_EQ(config.serverFetches(), 1) << "within the minimum fetch interval";
  // An expiration of 0 goes past the cache, so the count rises from 1 to 2. The fetches below use
  // it too, or they would be answered from the cache.
  Finish(config.FetchAsync(0.0));
  EXPECT_EQ(config.serverFetches(), 2);

  WriteBehaviour(kFirebase, {{"remoteConfig", {{"fetch", {{"delaySeconds", 5.0}}}}}});
  engine::Task<void> slow = config.FetchAsync(0.0);
  const int frames = Finish(slow);
  EXPECT_TRUE(slow.isFaulted());
  // 1 s is ten frames of 0.1 s, with one more allowed; waiting for the 5 s answer would take about
  // fifty.
  EXPECT_LE(frames, 11) << "fails when the 1 s time-out runs out, not after the 5 s answer";
  EXPECT_THROW(slow.Get(), FirebaseException);

  WriteBehaviour(kFirebase, {{"remoteConfig", {{"fetch", {{"result", "fail"}, {"message", "throttled"}}}}}});
  engine::Task<void> failed = config.FetchAsync(0.0);
  Finish(failed);
  ASSERT_TRUE(failed.isFaulted());
  EXPECT_THROW(failed.Get(), FirebaseException);
  // Neither the timed-out nor the failed fetch counts, since the counter rises only in a
  // successful answer.
  EXPECT_EQ(config.serverFetches(), 2);
}

TEST_F(FirebaseTest, ValuesConvertOrSayWhyNot) {
  struct Case {
    std::string text;
    std::optional<bool> boolean;
    std::optional<std::int64_t> number;
    std::optional<double> real;
  };
  // An empty optional means that the conversion must throw FormatError. "0" is valid as all three
  // types, "42" is no boolean, and "2.5" is no long because ".5" is left over.
  const std::vector<Case> cases = {
      {"", false, 0, 0.0},
      {"TRUE", true, std::nullopt, std::nullopt},
      {"0", false, 0, 0.0},
      {"42", std::nullopt, 42, 42.0},
      {"2.5", std::nullopt, std::nullopt, 2.5},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    ConfigValue value(test.text, ValueSource::RemoteValue);
    if (test.boolean) {
      EXPECT_EQ(value.BooleanValue(), *test.boolean);
    } else {
      EXPECT_THROW(value.BooleanValue(), FormatError);
    }
    if (test.number) {
      EXPECT_EQ(value.LongValue(), *test.number);
    } else {
      EXPECT_THROW(value.LongValue(), FormatError);
    }
    if (test.real) {
      EXPECT_EQ(value.DoubleValue(), *test.real);
    } else {
      EXPECT_THROW(value.DoubleValue(), FormatError);
    }
  }
}

}  // namespace
}  // namespace vendor::firebase
