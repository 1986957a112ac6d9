/*
 * Checks the ad records' defaults and arithmetic on the fixture's stepped clock. In both records
 * eCPM is revenue times 100,000, and EcpmInDollar is revenue times 1,000.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/ads/models/AdAction.h"
#include "sdk/ads/models/AdDTO.h"
#include "sdk/ads/models/AdErrorDTO.h"
#include "sdk/ads/models/AdRevenueDTO.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using AdRecords = Toskel::testing::ShippedContentFixture;

TEST_F(AdRecords, ANewAdRecordHasItsOwnIdAndNoDurations) {
  AdDTO first;
  AdDTO second;
  EXPECT_EQ(first.UID.size(), 36u);
  EXPECT_NE(first.UID, second.UID);
  EXPECT_EQ(first.LoadingDuration(), 0.0);
  EXPECT_EQ(first.DisplayDuration(), 0.0);
  EXPECT_EQ(first.Ecpm, 0.0);
  EXPECT_TRUE(first.Id.empty() && first.Format.empty() && first.Tag.empty());

  Advance(2.5);
  // Loading is measured from the record's creation: no start time is set here, and the 2.5 seconds
  // stepped since then are the whole duration. Until an end time is set, the duration is 0.
  first.EndLoadingTime = Toskel::Utilities::DateTimeUtility::UtcNow();
  EXPECT_DOUBLE_EQ(first.LoadingDuration(), 2.5);
  // 0.012 times 100,000 is 1200.
  first.SetEcpm(0.012);
  EXPECT_DOUBLE_EQ(first.Ecpm, 1200.0);
}

TEST_F(AdRecords, RevenueAndEcpmFollowEachOther) {
  AdRevenueDTO revenue;
  EXPECT_EQ(revenue.Revenue(), 0.0);
  EXPECT_EQ(revenue.Ecpm(), 0.0);
  revenue.SetRevenue(0.0015);
  EXPECT_DOUBLE_EQ(revenue.Ecpm(), 150.0);
  EXPECT_DOUBLE_EQ(revenue.EcpmInDollar(), 1.5);
  // The way back: 150 divided by 100,000 is 0.0015, so either setter fixes both values.
  revenue.SetEcpm(150.0);
  EXPECT_DOUBLE_EQ(revenue.Revenue(), 0.0015);
}

TEST_F(AdRecords, ErrorRecordsAndActionsNameThemselvesAsDeclared) {
  AdErrorDTO error;
  EXPECT_FALSE(error.Reason.has_value());
  EXPECT_EQ(ToString(error.OpType), "Unspecified");
  EXPECT_EQ(ToString(AdOpError::Display), "Display");
  EXPECT_EQ(ToString(AdAction::Watched), "Watched");
  EXPECT_EQ(ToString(AdAction::Requested), "Requested");
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
