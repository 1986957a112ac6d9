/*
 * Turns analytics sends into lines of text that a test can compare or search. Each service
 * overrides only the sends it records and inherits the rest from its silent base. Both keep a
 * reference to a journal owned by the test, so sharing one journal preserves the order across the
 * two services.
 */
#pragma once
// Firebase and Adjust services for the ads tests that are ready at once and write every send into
// one shared journal, in order, as text:
//   "firebase ecpmGreaterThan10 {currency=USD, ecpm=1200, ecpm_cumulative=0.012, value=0.012}"
//   "adjust ecpm ecpmGreaterThan10 0.012 USD"
// Parameter values print as the SDK's log formats them (doubles to 15 digits, flags True/False).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/tests/SilentAdjustAnalytics.h"
#include "sdk/analytics/tests/SilentFirebaseAnalytics.h"
#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::TolvaneModule::testing {

using SentJournal = std::vector<std::string>;

// The generic lambda accepts whichever alternative the variant holds and leaves the formatting to
// Format.
inline std::string ToText(const OndrelModule::ParameterValue& value) {
  return std::visit([](const auto& held) { return Utilities::Format("{0}", held); }, value);
}

// A null pointer gives no text at all, while an empty set gives " {}", so the two stay
// distinguishable in the journal.
inline std::string ToText(const OndrelModule::EventParameters* parameters) {
  if (!parameters) return "";
  std::string text = " {";
  for (const auto& [name, value] : *parameters) {
    // The text starts as the two characters " {", so a longer text means a parameter is already
    // written and a comma is due: " {a=1, b=2}".
    if (text.size() > 2) text += ", ";
    text += name + "=" + ToText(value);
  }
  return text + "}";
}

class RecordingFirebase : public OndrelModule::testing::SilentFirebaseAnalytics {
 public:
  // The journal must outlive the service, which may be held by shared pointer elsewhere.
  explicit RecordingFirebase(SentJournal& journal) : journal_(journal) {}
  void SendCustom(std::string_view eventName, const OndrelModule::EventParameters* parameters) override {
    journal_.push_back("firebase " + std::string(eventName) + ToText(parameters));
  }
  void SendAdImpression(double revenue, std::string_view networkName, std::string_view adUnitId,
                        std::string_view adFormat, std::string_view sdkSource, std::string_view currency,
                        const OndrelModule::EventParameters* extraParameters) override {
    // The parameter text is appended after formatting, so its braces are not read as placeholders.
    journal_.push_back(Utilities::Format("firebase ad_impression {0} {1} {2} {3} {4} {5}", revenue, networkName, adUnitId,
                                         adFormat, sdkSource, currency) +
                       ToText(extraParameters));
  }

 private:
  SentJournal& journal_;
};

class RecordingAdjust : public OndrelModule::testing::SilentAdjustAnalytics {
 public:
  explicit RecordingAdjust(SentJournal& journal) : journal_(journal) {}
  void SendCustom(std::string_view eventName, const OndrelModule::EventParameters* parameters) override {
    journal_.push_back("adjust " + std::string(eventName) + ToText(parameters));
  }
  // The values follow the order of the arguments, with the placement where the Firebase line has
  // the ad format.
  void SendAdRevenue(double revenue, std::string_view networkName, std::string_view adUnitId, std::string_view placement,
                     std::string_view sdkSource, std::string_view currency) override {
    journal_.push_back(Utilities::Format("adjust revenue {0} {1} {2} {3} {4} {5}", revenue, networkName, adUnitId,
                                         placement, sdkSource, currency));
  }
  void SendECPMEvent(std::string_view eventName, double ecpm, std::string_view currency) override {
    journal_.push_back(Utilities::Format("adjust ecpm {0} {1} {2}", eventName, ecpm, currency));
  }

 private:
  SentJournal& journal_;
};

}  // namespace QuillmoorGames::TolvaneModule::testing
