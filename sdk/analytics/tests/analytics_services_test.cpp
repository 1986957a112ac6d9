/*
 * Checks how the hub registers and finds services by their vendor interface, first with a working
 * framework service and then with placeholders. Both tests call the Inject() hooks by hand, look
 * the services up by interface and finally let the hub initialize. Consent must be final before
 * the hub can finish, hence FinishConsent() ahead of its Initialize().
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/services/admost/IAdmostAnalyticsService.h"
#include "sdk/analytics/services/facebook/NullFacebookAnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/analytics/services/gameanalytics/NullGameAnalyticsService.h"
#include "sdk/analytics/services/zebrin/NullZebrinAnalyticsService.h"
#include "sdk/analytics/tests/AnalyticsFixture.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using R = Toskel::InitializationResult;
using Services::Admost::IAdmostAnalyticsService;

// A framework service behind a typed vendor interface, as the vendor services are built.
class RevenueService final : public AnalyticsService<RevenueService>, public IAdmostAnalyticsService {
 public:
  using AnalyticsService::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  void SendCustom(std::string_view eventName, const EventParameters*) override { sent.emplace_back(eventName); }
  void TrackAdmobRevenue(std::string_view adFormat, double, std::string_view, std::string_view) override {
    sent.push_back("revenue " + std::string(adFormat));
  }
  std::vector<std::string> sent;

 protected:
  // The result is reported inside the call, so the hub can finish without the test moving the
  // clock. Declaring this overload would hide the base's other Initialize, which the using
  // declaration above keeps visible.
  void Initialize(SetResult setResult) override { setResult(R::Initialized); }

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("RevenueService");
};

using AnalyticsServices = AnalyticsFixture;

TEST_F(AnalyticsServices, ATypedFrameworkServiceRegistersItselfAndIsFoundByItsInterface) {
  // Registration has to come before the hub's Initialize() below for the service to be started
  // with it.
  RevenueService::Inject();
  FinishConsent();
  Ondrel::Instance().Initialize();

  IAdmostAnalyticsService* admost = Ondrel::Service<IAdmostAnalyticsService>();
  // The hub must hand out the singleton itself, since the test later reads what that instance
  // recorded.
  ASSERT_EQ(admost, &RevenueService::Instance());
  EXPECT_TRUE(admost->Ready());
  EXPECT_EQ(Ondrel::Instance().State().Value(), R::Initialized);
  admost->TrackAdmobRevenue("BANNER", 0.5, "home", "unit");
  EXPECT_EQ(RevenueService::Instance().sent, std::vector<std::string>{"revenue BANNER"});
  // An interface that no registered service implements gives a null pointer, not a placeholder.
  EXPECT_EQ(Ondrel::Service<Services::Adjust::IAdjustAnalyticsService>(), nullptr);
  EXPECT_EQ(Ondrel::Service<Services::Firebase::IFirebaseAnalyticsService>(), nullptr);
}

// The placeholders stand for absent vendors: registered by their hooks whatever the settings,
// never ready, and every send says so on the placeholder's own logger.
TEST_F(AnalyticsServices, PlaceholdersRegisterNeverStartAndWarnOnEverySend) {
  Services::GameAnalytics::NullGameAnalyticsService::Inject();
  Services::ZebrinOndrel::NullZebrinAnalyticsService::Inject();
  Services::Facebook::NullFacebookAnalyticsService::Inject();
  ASSERT_EQ(Ondrel::Services().size(), 3u);

  auto* gameAnalytics = Ondrel::Service<Services::GameAnalytics::IGameAnalyticsService>();
  auto* zebrin = Ondrel::Service<Services::ZebrinOndrel::IZebrinAnalyticsService>();
  auto* facebook = Ondrel::Service<Services::Facebook::IFacebookAnalyticsService>();
  ASSERT_TRUE(gameAnalytics && zebrin && facebook);
  for (IAnalyticsService* service : Ondrel::Services()) {
    std::vector<R> reports;
    // The callback adds to a local vector that is checked right away, so the answer must come
    // during WhenReady(). Two requests give two reports.
    service->WhenReady([&reports](R result) { reports.push_back(result); });
    service->WhenReady([&reports](R result) { reports.push_back(result); });
    // A null callback has to be tolerated, and it adds no report.
    service->WhenReady(nullptr);
    EXPECT_EQ(reports, (std::vector<R>{R::FailedToInitialize, R::FailedToInitialize}));
    EXPECT_FALSE(service->Ready());
  }

  // Clearing the log leaves only the lines of the four sends below for the exact comparisons.
  capture.Clear();
  gameAnalytics->SendProgressionEvent(Services::GameAnalytics::ProgressionStatus::Start, "level1", 3);
  zebrin->SendLevelUp(4, "sniper");
  facebook->SendCustom("shop", 2.5f, nullptr);
  // The second facebook send is what shows that the warning repeats: two sends give two equal
  // lines, not one for the whole run.
  facebook->SendCustom("visit");
  EXPECT_EQ(LinesOf(capture, "NullGameAnalyticsService"),
            std::vector<Line>{Warn("You are using game analytics service without importing it! Is this intentional?")});
  EXPECT_EQ(LinesOf(capture, "NullZebrinAnalyticsService"),
            std::vector<Line>{Warn("You are using zebrin analytics service without importing it! Is this intentional?")});
  EXPECT_EQ(LinesOf(capture, "NullFacebookAnalyticsService"),
            std::vector<Line>(2, Warn("You are using facebook analytics service without importing it! Is this intentional?")));

  // With only placeholders the hub still ends Initialized: they count as reported failures.
  FinishConsent();
  Ondrel::Instance().Initialize();
  // Readiness of the hub therefore doesn't prove that a service is ready: the three here reported
  // failure.
  EXPECT_EQ(Ondrel::Instance().State().Value(), R::Initialized);
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
