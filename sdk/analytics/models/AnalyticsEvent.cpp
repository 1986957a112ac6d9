/*
 * Builds a catalogue entry, chooses the attribution token for the running phone, prints the entry
 * and checks its tokens. The constructor derives the two flags from its arguments, and those flags
 * then decide which optional parts the other methods use. ValidateToken goes through
 * adjustToken(), so its result depends on the phone that runs it as well as on the entry.
 */
#include "sdk/analytics/models/AnalyticsEvent.h"

#include <utility>

#include "platform/os/Phone.h"

namespace QuillmoorGames::OndrelModule::Models {

AnalyticsEvent::AnalyticsEvent(std::string token, std::string adjustToken, std::string adjustTokenIOS,
                               std::optional<Models::ConversionValue> conversionValue)
    : token(std::move(token)), _adjustToken(std::move(adjustToken)) {
  isConversionEvent = conversionValue.has_value();
  if (conversionValue) ConversionValue = *conversionValue;
  // Emptiness has to be read before the move below, as a moved-from string has no dependable
  // content.
  _overrideAdjustTokenForIOS = !adjustTokenIOS.empty();
  if (_overrideAdjustTokenForIOS) _adjustTokenIOS = std::move(adjustTokenIOS);
}

// The reference points into this entry, so it must not outlive the entry or be kept across a
// change to its tokens.
const std::string& AnalyticsEvent::adjustToken() const {
  if (_overrideAdjustTokenForIOS && os::Phone::Current().operatingSystem() != os::OperatingSystem::Android) {
    return _adjustTokenIOS;
  }
  return _adjustToken;
}

std::string AnalyticsEvent::ToString() const {
  std::string text = token + ";" + _adjustToken;
  if (_overrideAdjustTokenForIOS) text += ";" + _adjustTokenIOS;
  if (isConversionEvent) text += ";" + ConversionValue.ToString();
  return text;
}

void AnalyticsEvent::ValidateToken(std::string_view key, std::string& errorMessage,
                                   std::optional<Extensions::ValidationSeverity>& severity) const {
  using Extensions::UtilityExtensions;
  const std::string quotedKey = UtilityExtensions::Quoted(key);
  const std::string& attributionToken = adjustToken();
  if (UtilityExtensions::StartsOrEndsWithSpace(token)) {
    UtilityExtensions::AppendErrorInternal("The token of item " + quotedKey + " ends or starts with a space character.",
                                           errorMessage, severity);
  }
  if (UtilityExtensions::StartsOrEndsWithSpace(attributionToken)) {
    UtilityExtensions::AppendErrorInternal(
        "The adjust token of item " + quotedKey + " ends or starts with a space character.", errorMessage, severity);
  }
  // Two empty tokens give one warning, not two. With `token` empty and "abc" as attribution token,
  // the text is: The token of item "level1" is empty.
  if (token.empty() || attributionToken.empty()) {
    const char* which = token.empty() && attributionToken.empty() ? "The adjust token and token of item "
                        : token.empty()                           ? "The token of item "
                                                                  : "The adjust token of item ";
    UtilityExtensions::AppendWarningInternal(which + quotedKey + " is empty.", errorMessage, severity);
  }
  // Unlike the checks above, this one reads both stored tokens whatever the phone. If both are
  // empty, only the Android one is named.
  if (_overrideAdjustTokenForIOS && (_adjustToken.empty() || _adjustTokenIOS.empty())) {
    const char* which = _adjustToken.empty() ? "Override token for IOS is selected yet Adjust Android Token of item "
                                             : "Override token for IOS is selected yet Adjust IOS Token of item ";
    UtilityExtensions::AppendWarningInternal(which + quotedKey + " is empty.", errorMessage, severity);
  }
}

void AnalyticsEvent::DeclareFields(engine::FieldList<AnalyticsEvent>& fields) {
  // These names are the keys of the stored entry; renaming one would leave existing catalogues
  // unmatched.
  fields.Add("token", &AnalyticsEvent::token)
      .Add("_adjustToken", &AnalyticsEvent::_adjustToken)
      .Add("_overrideAdjustTokenForIOS", &AnalyticsEvent::_overrideAdjustTokenForIOS)
      .Add("_adjustTokenIOS", &AnalyticsEvent::_adjustTokenIOS)
      .Add("isConversionEvent", &AnalyticsEvent::isConversionEvent)
      .Add("ConversionValue", &AnalyticsEvent::ConversionValue);
}

}  // namespace QuillmoorGames::OndrelModule::Models
