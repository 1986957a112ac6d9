/*
 * Lists which members of the attribution service's settings are filled from the asset, and under
 * which key.
 */
#include "sdk/analytics/services/adjust/AdjustAnalyticsServiceConfig.h"

namespace QuillmoorGames::OndrelModule::Services::Adjust {

void AdjustAnalyticsServiceConfig::DeclareFields(engine::FieldList<AdjustAnalyticsServiceConfig>& fields) {
  using C = AdjustAnalyticsServiceConfig;
  // The string is the asset's key, so its spelling, "partnerSharingDictonary" included, has to
  // stay in step with the assets: changing it here alone would cut it off from those already
  // written. A setting added to the class needs an entry here as well, otherwise this list leaves
  // it out and its default stands.
  fields.Add("androidAppToken", &C::androidAppToken)
      .Add("iosAppToken", &C::iosAppToken)
      .Add("deeplink", &C::deeplink)
      .Add("iapPriceRevenueFactor", &C::iapPriceRevenueFactor)
      .Add("AdjustLogLevel", &C::AdjustLogLevel)
      .Add("Environment", &C::Environment)
      .Add("sendInBackground", &C::sendInBackground)
      .Add("launchDeferredDeeplink", &C::launchDeferredDeeplink)
      .Add("needsCost", &C::needsCost)
      .Add("coppaCompliant", &C::coppaCompliant)
      .Add("linkMe", &C::linkMe)
      .Add("defaultTracker", &C::defaultTracker)
      .Add("preinstallTracking", &C::preinstallTracking)
      .Add("preinstallFilePath", &C::preinstallFilePath)
      .Add("playStoreKidsApp", &C::playStoreKidsApp)
      .Add("adServicesInfoReading", &C::adServicesInfoReading)
      .Add("idfaInfoReading", &C::idfaInfoReading)
      .Add("skAdNetworkHandling", &C::skAdNetworkHandling)
      .Add("partnerSharingDictonary", &C::partnerSharingDictonary);
}

}  // namespace QuillmoorGames::OndrelModule::Services::Adjust
