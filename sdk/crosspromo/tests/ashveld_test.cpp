/*
 * Checks the module's settings, its remote data and its start-up against the shipped content. Most
 * start-up tests steer the same two gates, remote settings (FinishRemoteSettings) and the network
 * (SetOnline), then compare the state and the complete list of the module's log lines. The order
 * of those calls around Initialize is what sets one case apart from another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/notifications/tests/ReadyRemoteSettings.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::AshveldModule {
namespace {

using namespace Toskel::testing;
using CavishModule::Cavish;
using CavishModule::Attributes::RemoteSettingAttribute;
using Toskel::Managers::TimeoutManager;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;

// Compared as a whole line, so it has to match the module's warning letter for letter.
constexpr const char* kCavishWait = "Cavish is required for Ashveld. Will continue after Cavish initialization";

class AshveldStart : public ShippedContentFixture {
 protected:
  std::vector<Line> Lines() const { return LinesOf(capture, "Ashveld"); }
  // Counts the listeners on the shared initialization timeout, which shows whether a start is
  // still attached to it.
  static std::size_t Listeners() {
    return TimeoutManager::Instance()->ListenerCount(TimeoutManager::InitializationContext);
  }
};

TEST_F(AshveldStart, TheShippedSettingsTakeEveryFieldFromRemoteSettingsAndStartOnlyOnline) {
  std::shared_ptr<AshveldConfig> shipped = Ashveld::Config();
  ASSERT_NE(shipped, nullptr);
  EXPECT_FALSE(shipped->AutoInitialize);
  EXPECT_TRUE(shipped->InternetRequired);
  EXPECT_TRUE(shipped->CrossPromoData.Promos.empty());
  struct Mark {
    std::string key;
    RemoteSettingAttribute::Parser parser;
    bool operator==(const Mark&) const = default;
  };
  // Collected in field order and compared as a list, so reordering the entries in
  // AshveldConfig::DeclareFields fails this test too.
  std::vector<Mark> marks;
  for (const engine::Field& field : engine::FieldsOf<AshveldConfig>()) {
    if (const auto* mark = field.Attribute<RemoteSettingAttribute>()) {
      marks.push_back({mark->Name(), mark->ParserType()});
      EXPECT_FALSE(mark->UseAsDefault()) << mark->Name();
    }
  }
  EXPECT_EQ(marks, (std::vector<Mark>{{"crossPromoEnabled", RemoteSettingAttribute::Parser::None},
                                      {"crossPromoUseLocalVideoWhileDownloading", RemoteSettingAttribute::Parser::None},
                                      {"crossPromoData", RemoteSettingAttribute::Parser::JSON}}));
}

TEST_F(AshveldStart, TheLoadTimeHookHandsTheSettingsToRemoteSettings) {
  Cavish::PreInitialize();
  Ashveld::Inject();
  const auto registered = Cavish::ConfigList();
  // Searches by pointer: the registered object must be the very one Config() returns, or remote
  // values would land in another copy.
  EXPECT_NE(std::find(registered.begin(), registered.end(), Ashveld::Config()), registered.end());
  EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(Ashveld::Instance().State().Value(), R::NotInitialized);  // the start-up chain starts it
}

TEST_F(AshveldStart, TheRemotePromotionDataReadsIntoTheRecordsAndItsImagesListInOrder) {
  AshveldConfig& config = *Ashveld::Config();
  const engine::Field& field = *engine::FieldsOf<AshveldConfig>().Find("CrossPromoData");
  // The sample is awkward on purpose: keys out of alphabetical order, mrImages ahead of hrImages,
  // an unknown member, and an iosAppID too large for 32 bits.
  const std::string remote = R"({"PinnedPromoId": "b-heist", "Promos": {
      "b-heist": {"title": "Heist", "hrImages": ["hr-b1", "hr-b2"], "lrImages": ["lr-b"], "iosAppID": 1234567890123,
                  "remoteVideoExtension": ".mp4", "unknownMember": 1},
      "a-sniper": {"title": "Sniper 2", "mrImages": ["mr-a"], "hrImages": ["hr-a"]}}})";
  ASSERT_TRUE(CavishModule::SetRemoteField(config, field, engine::Json(remote), Ashveld::Instance().Logger()));
  EXPECT_EQ(config.CrossPromoData.PinnedPromoId, "b-heist");
  EXPECT_EQ(config.CrossPromoData.Promos.at("b-heist").iosAppID, 1234567890123);
  EXPECT_EQ(config.CrossPromoData.Promos.at("b-heist").remoteVideoExtension, ".mp4");
  // Promotions come in key order, since Promos is a std::map, so "a-sniper" leads although the
  // text names it second. Within a promotion the order is hr, mr, lr, whatever the text says:
  // hr-a, mr-a, then hr-b1, hr-b2, lr-b.
  EXPECT_EQ(Ashveld::ImageUrls(Ashveld::CrossPromoData()),
            (std::vector<std::string>{"hr-a", "mr-a", "hr-b1", "hr-b2", "lr-b"}));

  // Text that is not promotion data leaves the data as it was.
  EXPECT_FALSE(CavishModule::SetRemoteField(config, field, engine::Json("{\"Promos\": []}"), Ashveld::Instance().Logger()));
  // Both earlier promotions survive the failed read.
  EXPECT_EQ(config.CrossPromoData.Promos.size(), 2u);
}

TEST_F(AshveldStart, WaitsForRemoteSettingsThenStartsUnderTheSharedTimeout) {
  Ashveld& module = Ashveld::Instance();
  module.Initialize();
  RunSeconds(1);
  EXPECT_EQ(module.State().Value(), R::Initializing);
  // While it waits for remote settings the module does not yet listen to the shared timeout.
  EXPECT_EQ(Listeners(), 0u);

  // False means remote settings failed. The module needs them finished, not successful, so the
  // start completes within this call, with no frame run in between.
  FinishRemoteSettings(false);
  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_EQ(Listeners(), 0u);
  EXPECT_FALSE(Ashveld::CanShowCrossPromo());  // no promotions shipped
  // The 1 second is the RunSeconds(1) above: the time is taken from Initialize and includes the
  // wait.
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Warn(kCavishWait),
                                        Info("Initialization completed in 1 seconds.")}));
  // A record with nothing filled in is enough, as CanShowCrossPromo does not ask for images or a
  // title.
  Ashveld::Config()->CrossPromoData.Promos["a-sniper"] = {};
  EXPECT_TRUE(Ashveld::CanShowCrossPromo());
}

TEST_F(AshveldStart, RemoteSettingsReadyFirstLetTheStartGoOnWithoutWaiting) {
  FinishRemoteSettings(true);
  ASSERT_TRUE(Cavish::Instance().Ready());
  Ashveld::Instance().Initialize();
  EXPECT_EQ(Ashveld::Instance().State().Value(), R::Initialized);
  // No wait warning here, because Cavish was already Ready when Initialize ran.
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Info("Initialization completed in 0 seconds.")}));
}

TEST_F(AshveldStart, AStartAfterTheSharedTimeoutRanOutFailsAtOnceAndSucceedsWhenItsPassEnds) {
  // The context is made by hand and run past its limit before the module starts, so Initialize
  // meets a timeout that has already expired.
  TimeoutManager::Instance()->CreateContext(TimeoutManager::InitializationContext, TimeoutManager::DefaultTimeout);
  RunSeconds(10.1);
  ASSERT_TRUE(TimeoutManager::Instance()->HasTimedOut(TimeoutManager::InitializationContext));
  FinishRemoteSettings(false);

  std::vector<R> ready;
  Ashveld& module = Ashveld::Instance();
  module.WhenReady([&](R result) { ready.push_back(result); });
  module.Initialize();
  // One entry only: the callback gets the first result, the failure, and is not called again for
  // the success that follows.
  EXPECT_EQ(ready, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(module.State().Value(), R::Initialized);  // the later result counts for the state
  // The wait warning appears although remote settings finished earlier: they finished with a
  // failure, which does not count as Ready. The wait then ends at once, hence 0 seconds.
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Warn(kCavishWait),
                                        Error("Initialization failed with reason: Timeout. It took 0 seconds."),
                                        Info("Initialization completed in 0 seconds.")}));
}

TEST_F(AshveldStart, OfflineItWaitsForTheNetworkAndStartsLateWhenItReturns) {
  // Remote settings are finished first, which leaves the network as the only thing holding the
  // start back.
  FinishRemoteSettings(false);
  SetOnline(false);
  Ashveld& module = Ashveld::Instance();
  module.Initialize();
  EXPECT_EQ(module.FailureReason(), F::NoInternet);
  // Coming online is enough to restart the module; the test neither calls Initialize again nor
  // runs a frame.
  SetOnline(true);
  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_TRUE(module.LateInitialized());
  // The offline attempt stops before "Initializing..." is logged, and the second pass uses the
  // "Late" wording throughout.
  EXPECT_EQ(Lines(), (std::vector<Line>{Warn("App is offline, will initialize again after being online."),
                                        Error("Initialization failed with reason: NoInternet. It took 0 seconds."),
                                        Info("LateInitializing..."), Warn(kCavishWait),
                                        Info("Late Initialization completed in 0 seconds.")}));
}

}  // namespace
}  // namespace QuillmoorGames::AshveldModule
