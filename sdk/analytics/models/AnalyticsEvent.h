#pragma once
// AnalyticsEvent: one entry of the hub's event catalogue (OndrelConfig::events), the vendor tokens
// an event key is sent under: `token` for every vendor but the attribution vendor, which uses the
// Android token or, when overridden, the iOS token off Android; and the entry's conversion value.
//
//   { "token": "level_up", "_adjustToken": "abc123", "isConversionEvent": true,
//     "ConversionValue": { "FineValue": 3, "_coarseValue": "High", "LockWindow": true } }
//
//   AnalyticsEvent("abc", "def", "", ConversionValue(3, CoarseValue::High, true)).ToString();  // "abc;def;3;high;True"

#include <optional>
#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "sdk/analytics/extensions/UtilityExtensions.h"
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

  // The attribution vendor's token on the running phone: the iOS token when it overrides and the
  // phone is not an Android one, else the Android token.
  const std::string& adjustToken() const;

  // token;androidToken[;iosToken when it overrides][;conversion value when the entry has one].
  std::string ToString() const;

  // The token checks of this entry, named `key` in the messages: a token or attribution token
  // with a leading or trailing space (errors); one warning naming whichever of the two is empty;
  // an iOS override with an empty Android or iOS token (a warning).
  void ValidateToken(std::string_view key, std::string& errorMessage,
                     std::optional<Extensions::ValidationSeverity>& severity) const;

  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;

  static void DeclareFields(engine::FieldList<AnalyticsEvent>& fields);
};

}  // namespace QuillmoorGames::OndrelModule::Models
