#pragma once
// IZebrinAnalyticsService: the Zebrin analytics backend's events, the standard events of
// IStandardAnalyticsEvents. This build carries no such backend; NullZebrinAnalyticsService stands
// for it.

#include "sdk/analytics/services/StandardAnalyticsEvents.h"

namespace QuillmoorGames::OndrelModule::Services::ZebrinOndrel {

class IZebrinAnalyticsService : public IStandardAnalyticsEvents {};

}  // namespace QuillmoorGames::OndrelModule::Services::ZebrinOndrel
