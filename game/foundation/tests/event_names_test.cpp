/*
 * Guards the generated event names in two ways. One test compares sample constants with the exact
 * text sent as the event name, and the other checks the list of all names for duplicates, totals
 * and gaps. A change to the set of events has to be matched by the counts here.
 */
#include "game/foundation/EventNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace {

using OndrelModule::Generated::EventNames;

TEST(EventNamesTest, ConstantsAreTheirValuesInPascalCase) {
  // The samples cover spellings that cannot be derived back from the constant: Cpmgreaterthan10
  // keeps its capitals CPM in the value, and IosAds becomes iOS_ads.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {EventNames::Level1Start, "level1_start"},
      {EventNames::Level12Start, "level12_start"},
      {EventNames::Level130Fail, "level130_fail"},
      {EventNames::Level150Complete, "level150_complete"},
      {EventNames::Level1200Restart, "level1200_restart"},
      {EventNames::Cpmgreaterthan10, "CPMgreaterthan10"},
      {EventNames::Cpmgreaterthan1000, "CPMgreaterthan1000"},
      {EventNames::AndroidAdsCumulativeRewGt1, "android_ads_cumulative_rew_gt_1"},
      {EventNames::IosAdsCumulativeRewGt05, "iOS_ads_cumulative_rew_gt_05"},
      {EventNames::Rate1, "rate_1"},
      {EventNames::Rate5, "rate_5"},
      {EventNames::GachaClick, "gacha_click"},
      {EventNames::LevelPoligonStart, "level_poligon_start"},
      {EventNames::RetryintersGetmorebulletrew, "retryinters_getmorebulletrew"},
  };
  for (const auto& [constant, value] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(constant, value);
  }
}

TEST(EventNamesTest, CatalogueHoldsEachFamilyWhole) {
  const std::set<std::string_view> all(EventNames::All.begin(), EventNames::All.end());
  EXPECT_EQ(all.size(), EventNames::All.size());  // no name twice
  const auto count = [](auto predicate) { return std::count_if(EventNames::All.begin(), EventNames::All.end(), predicate); };
  // Counts only names with a digit right after "level", so level_poligon_start is left out. The
  // size test must come first, as it keeps name[5] within the text.
  const auto isLevelEvent = [](std::string_view name) {
    return name.starts_with("level") && name.size() > 5 && name[5] >= '0' && name[5] <= '9';
  };
  EXPECT_EQ(count(isLevelEvent), 568);
  // Level numbers are not continuous: 130 and 150 have events, but 131 and 149 do not. Filling the
  // range would fail here.
  for (std::string_view absent : {"level131_start", "level149_start", "level160_start", "level1300_start"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(all.count(absent), 0u);
  }
  for (std::string_view present : {"level200_fail", "level700_complete", "level1100_restart", "spin_click"}) {
    SCOPED_TRACE(present);
    EXPECT_EQ(all.count(present), 1u);
  }
  // 591 names in total, 23 of them outside the numbered levels. A new event changes this sum, and
  // a new level event the count above as well.
  EXPECT_EQ(EventNames::All.size(), 568u + 12u + 5u + 6u);
}

}  // namespace
