#include "sdk/analytics/models/AnalyticsEvent.h"

#include <utility>

namespace QuillmoorGames::OndrelModule::Models {

AnalyticsEvent::AnalyticsEvent(std::string token, std::string adjustToken, std::string adjustTokenIOS,
                               std::optional<Models::ConversionValue> conversionValue)
    : token(std::move(token)), _adjustToken(std::move(adjustToken)) {
  isConversionEvent = conversionValue.has_value();
  if (conversionValue) ConversionValue = *conversionValue;
  _overrideAdjustTokenForIOS = !adjustTokenIOS.empty();
  if (_overrideAdjustTokenForIOS) _adjustTokenIOS = std::move(adjustTokenIOS);
}

void AnalyticsEvent::DeclareFields(engine::FieldList<AnalyticsEvent>& fields) {
  fields.Add("token", &AnalyticsEvent::token)
      .Add("_adjustToken", &AnalyticsEvent::_adjustToken)
      .Add("_overrideAdjustTokenForIOS", &AnalyticsEvent::_overrideAdjustTokenForIOS)
      .Add("_adjustTokenIOS", &AnalyticsEvent::_adjustTokenIOS)
      .Add("isConversionEvent", &AnalyticsEvent::isConversionEvent)
      .Add("ConversionValue", &AnalyticsEvent::ConversionValue);
}

}  // namespace QuillmoorGames::OndrelModule::Models
