#pragma once
// AnalyticsEvent: one entry of the hub's event catalogue (OndrelConfig::events), the vendor tokens
// an event key is sent under: `token` for every vendor but the attribution vendor, which uses the
// Android token or, when overridden, the iOS token off Android; and the entry's conversion value.
//
//   { "token": "level_up", "_adjustToken": "abc123", "isConversionEvent": true,
//     "ConversionValue": { "FineValue": 3, "_coarseValue": "High", "LockWindow": true } }

#include <optional>
#include <string>

#include "platform/engine/Fields.h"
#include "sdk/analytics/models/ConversionValue.h"

namespace QuillmoorGames::OndrelModule::Models {

class AnalyticsEvent {
 public:
  std::string token;
  std::string _adjustToken;
  bool _overrideAdjustTokenForIOS = false;
  std::string _adjustTokenIOS;
  bool isConversionEvent = false;
  Models::ConversionValue ConversionValue;

  AnalyticsEvent() = default;
  // The iOS token is kept, and overrides, only when it is not empty; the conversion value only
  // when one is given.
  AnalyticsEvent(std::string token, std::string adjustToken, std::string adjustTokenIOS,
                 std::optional<Models::ConversionValue> conversionValue = std::nullopt);

  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;

  static void DeclareFields(engine::FieldList<AnalyticsEvent>& fields);
};

}  // namespace QuillmoorGames::OndrelModule::Models
