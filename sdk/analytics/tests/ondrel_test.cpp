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

using Registry = AnalyticsFixture;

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
  capture.Clear();

  EXPECT_EQ(Ondrel::Service<IAnalyticsService>(), zebrin.get());
  EXPECT_EQ(Ondrel::Service<IZebrinAnalyticsService>(), zebrin.get());
  EXPECT_EQ(Ondrel::Service<IFacebookAnalyticsService>(), facebook.get());
  EXPECT_EQ(Ondrel::Service<ProbeAnalyticsService<1>>(), nullptr);
  EXPECT_TRUE(capture.entries().empty());
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
