#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/models/AnalyticsEvent.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/services/corvane/ICorvaneAnalyticsService.h"
#include "sdk/analytics/services/facebook/NullFacebookAnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/analytics/services/gameanalytics/NullGameAnalyticsService.h"
#include "sdk/analytics/services/zebrin/NullZebrinAnalyticsService.h"
#include "sdk/analytics/tests/AnalyticsFixture.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using R = Toskel::InitializationResult;
using Services::Corvane::ICorvaneAnalyticsService;

// A framework service behind a typed vendor interface, as the vendor services are built.
class LevelEventsService final : public AnalyticsService<LevelEventsService>, public ICorvaneAnalyticsService {
 public:
  using AnalyticsService::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  void SendCustom(std::string_view eventName, const EventParameters*) override { sent.emplace_back(eventName); }
  void SendLevelStart(std::optional<int> index, std::optional<std::string>, const EventParameters*) override {
    sent.push_back("start " + std::to_string(index.value_or(-1)));
  }
  void SendLevelEnd(std::optional<int>, std::optional<std::string>, const EventParameters*) override {}
  void SendLevelFail(std::optional<int>, std::optional<std::string>, const EventParameters*) override {}
  void SendLevelUp(std::optional<int>, std::optional<std::string>, const EventParameters*) override {}
  std::vector<std::string> sent;

 protected:
  void Initialize(SetResult setResult) override { setResult(R::Initialized); }

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("LevelEventsService");
};

using AnalyticsServices = AnalyticsFixture;

TEST_F(AnalyticsServices, ATypedFrameworkServiceRegistersItselfAndIsFoundByItsInterface) {
  LevelEventsService::Inject();
  FinishConsent();
  Ondrel::Instance().Initialize();

  ICorvaneAnalyticsService* corvane = Ondrel::Service<ICorvaneAnalyticsService>();
  ASSERT_EQ(corvane, &LevelEventsService::Instance());
  EXPECT_TRUE(corvane->Ready());
  EXPECT_EQ(Ondrel::Instance().State().Value(), R::Initialized);
  corvane->SendLevelStart(12, std::nullopt);
  EXPECT_EQ(LevelEventsService::Instance().sent, std::vector<std::string>{"start 12"});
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
    service->WhenReady([&reports](R result) { reports.push_back(result); });
    service->WhenReady([&reports](R result) { reports.push_back(result); });
    service->WhenReady(nullptr);
    EXPECT_EQ(reports, (std::vector<R>{R::FailedToInitialize, R::FailedToInitialize}));
    EXPECT_FALSE(service->Ready());
  }

  capture.Clear();
  gameAnalytics->SendProgressionEvent(Services::GameAnalytics::ProgressionStatus::Start, "level1", 3);
  zebrin->SendLevelUp(4, "sniper");
  facebook->SendCustom("shop", 2.5f, nullptr);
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
  EXPECT_EQ(Ondrel::Instance().State().Value(), R::Initialized);
}

TEST_F(AnalyticsServices, LevelEventNamesFollowTheSettingsTagAndNumberFormat) {
  struct Case {
    const char* name;
    std::string formatter;
    std::string expected;
    std::string (*build)();
  };
  const std::vector<Case> cases = {
      {"int", "", "level12_start", [] { return OndrelUtility::GetLevelEventName(12, "start"); }},
      {"negative", "", "level-3_fail", [] { return OndrelUtility::GetLevelEventName(-3, "fail"); }},
      {"unsigned 64-bit", "", "level18446744073709551615_up",
       [] { return OndrelUtility::GetLevelEventName(std::uint64_t{18446744073709551615u}, "up"); }},
      {"padded", "D3", "level012_complete", [] { return OndrelUtility::GetLevelEventName(12, "complete"); }},
      {"not a format", "{0}", "level7_restart", [] { return OndrelUtility::GetLevelEventName(7u, "restart"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ondrel::Config()->DefaultLevelEventFormatter = c.formatter;
    EXPECT_EQ(c.build(), c.expected);
  }
  Ondrel::Config()->DefaultLevelEventTag = "stage";
  Ondrel::Config()->DefaultLevelEventFormatter = "";
  EXPECT_EQ(OndrelUtility::GetLevelEventName(std::int64_t{5}, "start"), "stage5_start");
}

TEST_F(AnalyticsServices, RecordsPrintAndReadAsTheCatalogueKeepsThem) {
  using Models::CoarseValue;
  using Models::ConversionValue;
  EXPECT_EQ(ConversionValue(3, CoarseValue::High, true).ToString(), "3;high;True");
  EXPECT_EQ(ConversionValue(3, 7, false).ToString(), "3;7;False");

  const Models::AnalyticsEvent withIos("abc", "def", "ghi", ConversionValue(1, 1, true));
  EXPECT_TRUE(withIos._overrideAdjustTokenForIOS);
  EXPECT_TRUE(withIos.isConversionEvent);
  const Models::AnalyticsEvent plain("abc", "def", "");
  EXPECT_FALSE(plain._overrideAdjustTokenForIOS);
  EXPECT_FALSE(plain.isConversionEvent);

  engine::Json file = engine::Json::parse(R"({"token": "lvl", "_adjustToken": "k1", "isConversionEvent": true,
      "ConversionValue": {"FineValue": 3, "_coarseValue": "High", "LockWindow": true}})");
  Models::AnalyticsEvent read;
  ASSERT_TRUE(engine::FieldsOf<Models::AnalyticsEvent>().Load(read, file));
  EXPECT_EQ(read.ConversionValue, ConversionValue(3, CoarseValue::High, true));

  const auto& none = Services::Adjust::NullAttribution::Instance();
  EXPECT_EQ(&none, &Services::Adjust::NullAttribution::Instance());
  EXPECT_EQ(none.costAmount(), std::optional<double>(0.0));
  EXPECT_EQ(none.trackerName(), "");
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
