// The placeholders' load-time hooks: each registers a new placeholder with the hub, whatever the
// settings, so that a caller asking for an absent vendor gets an object that says so.
#include <memory>

#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/facebook/NullFacebookAnalyticsService.h"
#include "sdk/analytics/services/gameanalytics/NullGameAnalyticsService.h"
#include "sdk/analytics/services/zebrin/NullZebrinAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services {

void GameAnalytics::NullGameAnalyticsService::Inject() {
  Ondrel::RegisterService(std::make_shared<NullGameAnalyticsService>());
}
void ZebrinOndrel::NullZebrinAnalyticsService::Inject() {
  Ondrel::RegisterService(std::make_shared<NullZebrinAnalyticsService>());
}
void Facebook::NullFacebookAnalyticsService::Inject() {
  Ondrel::RegisterService(std::make_shared<NullFacebookAnalyticsService>());
}

}  // namespace QuillmoorGames::OndrelModule::Services
