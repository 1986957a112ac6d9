/*
 * Checks the hub's service list and its start by driving Ondrel's shared instance with null
 * services and probes, then comparing states and exact log lines. The registry tests cover
 * identity, order and lookup by type. The start tests register probes, choose whether each one
 * reports at once, throws or waits, and then move consent, network and Initialize() in different
 * orders to see when services are started and when the hub settles. Log checks compare whole
 * lines, so tests clear the capture after setup when setup lines would get in the way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/services/facebook/NullFacebookAnalyticsService.h"
#include "sdk/analytics/services/zebrin/NullZebrinAnalyticsService.h"
#include "sdk/analytics/tests/AnalyticsFixture.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using Services::Facebook::IFacebookAnalyticsService;
using Services::Facebook::NullFacebookAnalyticsService;
using Services::ZebrinOndrel::IZebrinAnalyticsService;
using Services::ZebrinOndrel::NullZebrinAnalyticsService;

class Registry : public AnalyticsFixture {
 protected:
  // ServiceToSend writes through the log its caller passes; handing it the hub's own log makes the
  // line visible to HubLines().
  static Utilities::ILog& hubLog() { return Ondrel::Instance().Logger(); }
};

// Identity is the pointer, not the type: two null services of one type both stay, while the same
// object offered again only earns a Warn line.
TEST_F(Registry, KeepsEachObjectOnceInRegistrationOrder) {
  auto first = std::make_shared<NullFacebookAnalyticsService>();
  auto second = std::make_shared<NullFacebookAnalyticsService>();
  Ondrel::RegisterService(first);
  Ondrel::RegisterService(first);
  Ondrel::RegisterService(second);
  Ondrel::RegisterService(&ProbeAnalyticsService<1>::Instance());
  Ondrel::RegisterService(nullptr);

  EXPECT_EQ(Ondrel::Services(), (std::vector<IAnalyticsService*>{first.get(), second.get(),
                                                                  &ProbeAnalyticsService<1>::Instance()}));
  // Five calls give four lines: the null call writes nothing and adds no entry.
  EXPECT_EQ(HubLines(), (std::vector<Line>{Info("NullFacebookAnalyticsService is registered to Ondrel"),
                                           Warn("NullFacebookAnalyticsService is already added to Ondrel"),
                                           Info("NullFacebookAnalyticsService is registered to Ondrel"),
                                           Info("ProbeAnalyticsService<1> is registered to Ondrel")}));
}

TEST_F(Registry, ServiceGivesTheFirstRegisteredOfTheTypeOrNoneQuietly) {
  EXPECT_EQ(Ondrel::Service<IAnalyticsService>(), nullptr);

  auto zebrin = std::make_shared<NullZebrinAnalyticsService>();
  auto facebook = std::make_shared<NullFacebookAnalyticsService>();
  auto laterFacebook = std::make_shared<NullFacebookAnalyticsService>();
  Ondrel::RegisterService(zebrin);
  Ondrel::RegisterService(facebook);
  Ondrel::RegisterService(laterFacebook);
  // Drops the three registration lines, so the empty check at the end sees only what the lookups
  // wrote.
  capture.Clear();

  // Zebrin was registered first and matches the common interface, so it wins over both Facebook
  // services.
  EXPECT_EQ(Ondrel::Service<IAnalyticsService>(), zebrin.get());
  EXPECT_EQ(Ondrel::Service<IZebrinAnalyticsService>(), zebrin.get());
  EXPECT_EQ(Ondrel::Service<IFacebookAnalyticsService>(), facebook.get());
  EXPECT_EQ(Ondrel::Service<ProbeAnalyticsService<1>>(), nullptr);
  EXPECT_TRUE(capture.entries().empty());
}

// Appears in the start log even when consent was final before Initialize(), so the expected lists
// below include it in both cases.
constexpr const char* kWaitForConsent =
    "DataUsageConsentManager is required for Ondrel. Will continue after DataUsageConsentManager initialization";

class HubStart : public AnalyticsFixture {
 protected:
  static ProbeAnalyticsService<1>& first() { return ProbeAnalyticsService<1>::Instance(); }
  static ProbeAnalyticsService<2>& second() { return ProbeAnalyticsService<2>::Instance(); }
  static Ondrel& hub() { return Ondrel::Instance(); }
};

// The hub reports once every registered service has reported, whatever each one said, counting
// the reports as they come.
TEST_F(HubStart, ReportsInitializedWhenTheLastServiceHasReported) {
  Ondrel::RegisterService(&first());
  Ondrel::RegisterService(&second());
  // The first probe reports inside its own start, the second waits for Report(); this gives an
  // instant and a delayed report in one run.
  first().reportAtOnce = R::FailedToInitialize;
  FinishConsent();
  capture.Clear();

  hub().Initialize();
  EXPECT_EQ(hub().State().Value(), R::Initializing);
  EXPECT_EQ(second().State().Value(), R::Initializing);
  second().Report(R::Initialized);

  EXPECT_EQ(hub().State().Value(), R::Initialized);
  // The first service's failure does not become the hub's: the reason stays Unknown.
  EXPECT_EQ(hub().FailureReason(), F::Unknown);
  const std::vector<Line> lines = HubLines();
  const std::vector<Line> expected = {
      Warn(kWaitForConsent),
      Info("Initializing ProbeAnalyticsService<1>"),
      Info("Service 1 / 2: \"ProbeAnalyticsService<1>\" initialization result: FailedToInitialize"),
      Info("Initializing ProbeAnalyticsService<2>"),
      Info("Service 2 / 2: \"ProbeAnalyticsService<2>\" initialization result: Initialized")};
  // Five expected lines after one leading line need at least six; stopping here keeps the
  // iterators below inside the vector.
  ASSERT_GE(lines.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<Line>(lines.begin() + 1, lines.begin() + 1 + expected.size()), expected)
      << "after the base's \"Initializing...\"";
}

// A service registered while the hub starts its services is not part of that start: the hub still
// reports once the services it started have reported, instead of waiting for one it never started.
TEST_F(HubStart, AServiceRegisteredDuringTheStartDoesNotHoldTheReport) {
  Ondrel::RegisterService(&first());
  FinishConsent();
  hub().Initialize();
  // first() has not reported yet, so the hub is still Initializing when the second service joins
  // the list.
  Ondrel::RegisterService(&second());

  first().Report(R::Initialized);
  EXPECT_EQ(hub().State().Value(), R::Initialized);
  EXPECT_EQ(second().State().Value(), R::NotInitialized) << "registered after the start";
  // Index 1 from the back is the last line but one. The total reads 1, not 2, because the late
  // service is not counted.
  EXPECT_EQ(HubLines().rbegin()[1],
            Info("Service 1 / 1: \"ProbeAnalyticsService<1>\" initialization result: Initialized"))
      << "before the completion line";
}

// An empty registry is only judged after consent: Initialize() alone leaves the hub waiting, and
// the failure comes from within FinishConsent().
TEST_F(HubStart, WithoutServicesFailsWithNoServiceOnceConsentIsFinal) {
  hub().Initialize();
  EXPECT_EQ(hub().State().Value(), R::Initializing) << "waiting for consent";
  EXPECT_EQ(HubLines(), (std::vector<Line>{Info("Initializing..."), Warn(kWaitForConsent)}));

  FinishConsent();
  EXPECT_EQ(hub().State().Value(), R::FailedToInitialize);
  EXPECT_EQ(hub().FailureReason(), F::NoService);
  EXPECT_EQ(HubLines().at(2), Error("There is no service registered!"));
}

TEST_F(HubStart, StartsTheServicesOnlyOnceConsentIsFinal) {
  Ondrel::RegisterService(&first());
  first().reportAtOnce = R::Initialized;
  hub().Initialize();
  EXPECT_EQ(first().State().Value(), R::NotInitialized);

  // Finishing consent carries the whole start through: the probe is started, reports at once, and
  // the hub settles before the call returns.
  FinishConsent();
  EXPECT_EQ(first().State().Value(), R::Initialized);
  EXPECT_EQ(hub().State().Value(), R::Initialized);
}

// Every service failing, by its report or by throwing from its Initialize(), still ends with the
// hub Initialized: each failure is counted, numbered 1 / n to n / n, and a service that threw does
// not keep the ones after it from starting.
TEST_F(HubStart, CountsEveryFailureAlsoAThrowingStartAndStillReportsInitialized) {
  ProbeAnalyticsService<3>& third = ProbeAnalyticsService<3>::Instance();
  Ondrel::RegisterService(&first());
  Ondrel::RegisterService(&second());
  Ondrel::RegisterService(&third);
  first().reportAtOnce = R::FailedToInitialize;
  // Placed in the middle, so the test shows both that the throw is counted and that the third
  // service still starts.
  second().throwAtStart = "vendor SDK missing";
  third.reportAtOnce = R::FailedToInitialize;
  FinishConsent();
  capture.Clear();

  hub().Initialize();

  EXPECT_EQ(hub().State().Value(), R::Initialized);
  EXPECT_EQ(third.State().Value(), R::FailedToInitialize) << "started after the one that threw";
  // A throwing start adds two lines, the Error and the exception itself, before its count line;
  // that line carries the same FailedToInitialize as a reported failure.
  const std::vector<Line> expected = {
      Info("Initializing..."),
      Warn(kWaitForConsent),
      Info("Initializing ProbeAnalyticsService<1>"),
      Info("Service 1 / 3: \"ProbeAnalyticsService<1>\" initialization result: FailedToInitialize"),
      Info("Initializing ProbeAnalyticsService<2>"),
      Error("ProbeAnalyticsService<2> failed to initialize"),
      {engine::LogType::Exception, "std::runtime_error: vendor SDK missing"},
      Info("Service 2 / 3: \"ProbeAnalyticsService<2>\" initialization result: FailedToInitialize"),
      Info("Initializing ProbeAnalyticsService<3>"),
      Info("Service 3 / 3: \"ProbeAnalyticsService<3>\" initialization result: FailedToInitialize"),
      Info("Initialization completed in 0 seconds.")};
  EXPECT_EQ(HubLines(), expected);
}

// A caller about to send finds no service of its vendor: it learns so at Debug and skips the send;
// the plain lookup stays quiet.
TEST_F(Registry, ServiceToSendSaysAtDebugWhenNoServiceIsThere) {
  auto facebook = std::make_shared<NullFacebookAnalyticsService>();
  Ondrel::RegisterService(facebook);
  capture.Clear();
  Utilities::ILog& log = hubLog();

  EXPECT_EQ(Ondrel::ServiceToSend<IFacebookAnalyticsService>(log, "level1_start"), facebook.get());
  EXPECT_EQ(Ondrel::ServiceToSend<IZebrinAnalyticsService>(log, "level1_start"), nullptr);
  EXPECT_EQ(HubLines(), std::vector<Line>{Info("IZebrinAnalyticsService is not registered; level1_start is not sent")});
}

// The hub needs the network: offline it fails and, once the network returns, starts over.
TEST_F(HubStart, OfflineFailsWithNoInternetAndStartsAgainWhenTheNetworkReturns) {
  Ondrel::RegisterService(&first());
  first().reportAtOnce = R::Initialized;
  FinishConsent();
  SetOnline(false);
  int reports = 0;
  // Registered before the start to count across both the offline failure and the restart.
  hub().WhenReady([&reports](R) { ++reports; });
  capture.Clear();

  hub().Initialize();
  EXPECT_EQ(hub().State().Value(), R::FailedToInitialize);
  EXPECT_EQ(hub().FailureReason(), F::NoInternet);
  EXPECT_EQ(HubLines().front(), Warn("App is offline, will initialize again after being online."));
  EXPECT_EQ(first().State().Value(), R::NotInitialized);

  // No second Initialize() call: the return of the network alone restarts the hub, and
  // LateInitialized() records it.
  SetOnline(true);
  EXPECT_EQ(hub().State().Value(), R::Initialized);
  EXPECT_TRUE(hub().LateInitialized());
  EXPECT_EQ(first().State().Value(), R::Initialized);
  // The hub passed through a failure and a success, yet the callback ran once.
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
