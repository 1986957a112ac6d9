#pragma once
// IAdmostAnalyticsService: Admost's analytics as the hub's callers reach it: the ad-revenue report
// of ads the mediation served through AdMob.

#include <string_view>

#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::Admost {

class IAdmostAnalyticsService : public virtual IAnalyticsService {
 public:
  virtual void TrackAdmobRevenue(std::string_view adFormat, double revenue, std::string_view placementId,
                                 std::string_view adUnitId) = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Admost
