/*
 * Checks the module's start: it waits for a final consent result, starts the registered providers,
 * and once each has reported asks them for the values of the fields they serve. Those values go
 * into the cache and the fields, and the cache is stored. The tests script the providers to
 * succeed, fail, throw or stay open, and also cover a start without providers or network. Values
 * must be scripted before the start, because a provider that reports at once is asked inside that
 * call.
 */
#include <gtest/gtest.h>

#include "sdk/remoteconfig/tests/RemoteConfigFixture.h"

namespace QuillmoorGames::CavishModule::testing {
namespace {

using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using Kind = engine::FieldKind;

constexpr const char* kWaitForConsent =
    "DataUsageConsentManager is required for Cavish. Will continue after DataUsageConsentManager initialization";

// The class name hides the fixture's Start() inside these tests, which is why they call it as
// RemoteConfigFixture::Start().
class Start : public RemoteConfigFixture {
 protected:
  // Through Instance() each time: every run has providers of its own.
  static ScriptedProvider<1>& first() { return ScriptedProvider<1>::Instance(); }
  static ScriptedProvider<2>& second() { return ScriptedProvider<2>::Instance(); }
};

TEST_F(Start, WithoutProvidersFailsWithNoServiceAndSavesNothing) {
  RegisterProbe();
  EXPECT_EQ(RemoteConfigFixture::Start(), R::FailedToInitialize);
  EXPECT_EQ(Cavish::Instance().FailureReason(), F::NoService);
  // The start ends before a sync, so there is nothing to store, unlike the offline failure, which
  // does write the cache.
  EXPECT_FALSE(CacheWritten());
}

TEST_F(Start, WaitsForAnyFinalConsentResultBeforeItStartsTheProviders) {
  ScriptedProvider<1>::Register();
  RegisterProbe();
  capture.Clear();

  // Initialize() is called directly so that consent is still open and the waiting state can be
  // seen.
  Cavish::Instance().Initialize();
  EXPECT_EQ(first().starts, 0);
  EXPECT_EQ(Cavish::Instance().State().Value(), R::Initializing);
  EXPECT_TRUE(Logged(Warn(kWaitForConsent)));

  FinishConsent();  // a failure: it goes on all the same
  // The provider starts and reports inside FinishConsent(), so no frame has to run before the
  // checks.
  EXPECT_EQ(first().starts, 1);
  EXPECT_EQ(Cavish::Instance().State().Value(), R::Initialized);

  // Consent failed already: it is not Ready, so the Warn line comes, and the providers start inside
  // the call.
  NextRun();
  ScriptedProvider<1>::Register();
  RegisterProbe();
  // This time consent is final before Initialize(), so no later event is there to continue the
  // start.
  FinishConsent();
  capture.Clear();
  Cavish::Instance().Initialize();
  EXPECT_TRUE(Logged(Warn(kWaitForConsent)));
  EXPECT_EQ(Cavish::Instance().State().Value(), R::Initialized);
}

// Each provider counts once, a failed one too; the module is Initialized when the last reports,
// and every field with a provider gets that provider's value, in its field's form.
TEST_F(Start, SyncsEveryFieldOnceEveryProviderHasReported) {
  ScriptedProvider<1>::Register();
  ScriptedProvider<2>::Register();
  first().values = {{"probeFlag", true}, {"probeCount", std::int32_t{8}}, {"listedFlag", true}};
  second().values = {{"probeLabel", std::string("remote")}, {"probeSide", std::int64_t{2}}};
  // The second provider reports only when told to, which holds the sync open for the checks in
  // between.
  second().reportAtOnce.reset();
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
  capture.Clear();

  // No value means the start has no final result yet, although the first provider is done.
  EXPECT_EQ(RemoteConfigFixture::Start(), std::nullopt);
  EXPECT_EQ(probe->label, "shipped") << "nothing is synced before the last provider reports";
  // A failed provider is still asked for its values, so probeLabel and probeSide arrive from it
  // below.
  second().Report(R::FailedToInitialize);

  EXPECT_EQ(Cavish::Instance().State().Value(), R::Initialized);
  // One provider failed, but the module itself didn't, so it carries no reason.
  EXPECT_EQ(Cavish::Instance().FailureReason(), F::Unknown);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->count, 8);
  EXPECT_EQ(probe->label, "remote");
  EXPECT_EQ(probe->side, Side::Top) << "any whole number sets an enum at a sync";
  EXPECT_TRUE(engine::BuiltinResources::Load<ListedSettings>("Config/ListedSettings")->listedFlag);
  EXPECT_EQ(probe->orphan, true) << "a key without a provider keeps its value";
  EXPECT_EQ(probe->lost, 7);
  // Only keys assigned to this provider appear, in registration order: the listed asset first,
  // then the probe's fields. probeRatio and probeDevices are asked for although no value was
  // scripted for them.
  EXPECT_EQ(first().asked, (std::vector<ScriptedProvider<1>::Asked>{{Kind::Bool, "listedFlag"},
                                                                   {Kind::Bool, "probeFlag"},
                                                                   {Kind::Int, "probeCount"},
                                                                   {Kind::Float, "probeRatio"},
                                                                   {Kind::List, "probeDevices"}}));
  EXPECT_TRUE(CacheWritten());
  for (const Line& line : {Info("Initialized service 1/2: ScriptedProvider<1>; Status: Initialized"),
                           Info("Initialized service 2/2: ScriptedProvider<2>; Status: FailedToInitialize"),
                           Info("probeLabel is synced by ScriptedProvider<2>"),
                           Error("probeOrphan doesn't have any provider"),
                           Error("probeLost has an invalid provider! (MissingService)")}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
}

// A provider whose start throws counts as failed at once; the next one still starts and the module
// reports.
TEST_F(Start, AProviderWhoseStartThrowsCountsAsFailed) {
  ScriptedProvider<1>::Register();
  ScriptedProvider<2>::Register();
  // The exception must stay inside the module's loop over the providers, or the second one would
  // never start.
  first().throwOnStart = "the vendor is missing";
  second().values = {{"probeLabel", std::string("remote")}};
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
  capture.Clear();

  EXPECT_EQ(RemoteConfigFixture::Start(), R::Initialized);
  EXPECT_EQ(second().starts, 1);
  EXPECT_EQ(probe->label, "remote");
  const std::vector<Line> lines = CavishLines();
  const std::vector<Line> expected = {Error("ScriptedProvider<1> failed to initialize"),
                                      Info("Initialized service 1/2: ScriptedProvider<1>; Status: FailedToInitialize"),
                                      Info("Initialized service 2/2: ScriptedProvider<2>; Status: Initialized")};
  auto at = lines.begin();
  for (const Line& line : expected) {
    // Each search begins where the last one ended, so a line that appears too early isn't found
    // and the order is checked as well.
    at = std::find(at, lines.end(), line);
    EXPECT_NE(at, lines.end()) << line << " (in this order)";
  }
}

TEST_F(Start, AProviderThatThrowsLeavesItsEntryAndTheOtherFieldsGoOn) {
  ScriptedProvider<1>::Register();
  ScriptedProvider<2>::Register();
  first().values = {{"probeCount", std::int32_t{8}}};
  // The provider starts normally and throws only when asked for this one key.
  second().failingKey = "probeLabel";
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();

  EXPECT_EQ(RemoteConfigFixture::Start(), R::Initialized);
  EXPECT_TRUE(Logged(Error("Couldn't update cache for probeLabel (string)")));
  // The failed read happens before the entry is changed, so the asset's value is still there.
  EXPECT_EQ(*CacheEntry("probeLabel"), StoredValue(std::string("shipped")));
  EXPECT_EQ(probe->label, "shipped");
  EXPECT_EQ(probe->count, 8);
}

// Offline the module works from the cache and fails with NoInternet; once the network returns it
// starts again and refreshes the cache only, so the fields change at the next run.
TEST_F(Start, OfflineUsesTheCacheAndTheLateStartRefreshesItForTheNextRun) {
  ScriptedProvider<1>::Register();
  // The first run stores 8, and the provider of the second run offers 9, so the number shows
  // whether a value came from the cache or the network.
  first().values = {{"probeCount", std::int32_t{8}}};
  RegisterProbe();
  ASSERT_EQ(RemoteConfigFixture::Start(), R::Initialized);

  NextRun();
  ScriptedProvider<1>::Register();
  first().values = {{"probeCount", std::int32_t{9}}};
  SetOnline(false);
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
  probe->count = 1;  // the cached value goes in again at the offline start
  capture.Clear();
  int reports = 0;
  // The waiter is added before the start, so it gets the offline failure; the count then shows
  // whether the late start calls it again.
  Cavish::Instance().WhenReady([&reports](R) { ++reports; });

  EXPECT_EQ(RemoteConfigFixture::Start(), R::FailedToInitialize);
  EXPECT_EQ(Cavish::Instance().FailureReason(), F::NoInternet);
  EXPECT_EQ(probe->count, 8);
  // Offline the providers aren't started at all; the values come from the cache alone.
  EXPECT_EQ(first().starts, 0);
  EXPECT_TRUE(CacheWritten());
  EXPECT_TRUE(Logged(Error("No internet connection! Syncing with cached values")));
  EXPECT_TRUE(Logged(Info("probeCount is synced from cache: \"8\"")));
  EXPECT_TRUE(Logged(Info("probeLabel is synced from cache: \"shipped\"")));

  // The late start runs inside this call, so its results can be checked at once.
  SetOnline(true);
  EXPECT_EQ(Cavish::Instance().State().Value(), R::Initialized);
  EXPECT_TRUE(Cavish::Instance().LateInitialized());
  EXPECT_EQ(first().starts, 1);
  EXPECT_EQ(probe->count, 8) << "the late start leaves the fields";
  // Cache and field differ on purpose from here on: the entry holds 9 while the field stays at 8
  // until the next run.
  EXPECT_EQ(*CacheEntry("probeCount"), StoredValue(std::int32_t{9}));
  EXPECT_EQ(reports, 1) << "a waiter served by the failure is not called again";
  for (const Line& line : {Info("LateInitializing..."), Info("LateInitialized service 1/1: ScriptedProvider<1>; Status: Initialized"),
                           Info("probeCount cache value is synced by ScriptedProvider<1> [LATE INITIALIZE]")}) {
    EXPECT_TRUE(Logged(line)) << line;
  }

  NextRun();
  // The late start also stored the refreshed cache, since a new run can read the 9.
  EXPECT_EQ(RegisterProbe()->count, 9);
}

}  // namespace
}  // namespace QuillmoorGames::CavishModule::testing
