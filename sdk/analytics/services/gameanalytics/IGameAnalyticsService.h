/*
 * Declares a purely abstract set of send calls, with no state or behaviour of its own. Optional
 * arguments are expressed as overloads instead of defaults, so the argument types at the call
 * decide which virtual method runs. A concrete class has to override each overload, and overriding
 * just some of a name hides the others when called through that class, unless a using declaration
 * brings them back.
 */
#pragma once
// IGameAnalyticsService: the GameAnalytics vendor's events (design, business, error, resource, ad,
// progression and impression events). This build carries no such vendor;
// NullGameAnalyticsService stands for it.

#include <cstdint>
#include <string_view>

#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::GameAnalytics {

enum class AdAction : int { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6 };
// Being scoped, these enums need a static_cast to become numbers: AdType::Banner gives 6. A
// value-initialized AdType{} is Undefined, since that is 0.
enum class AdType : int {
  Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6, AppOpen = 7
};
enum class AdError : int {
  Undefined = 0, Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4, InvalidRequest = 5, UnableToPrecache = 6
};
// The numbers rise with severity, so values can be compared directly: Warning (3) < Error (4).
// Undefined sorts below them all.
enum class ErrorSeverity : int { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
enum class ResourceFlowType : int { Undefined = 0, Source = 1, Sink = 2 };
enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// Virtual inheritance lets a class that also gets IAnalyticsService virtually by another path hold
// a single copy of it. Going from that base back to this interface therefore takes a dynamic_cast;
// static_cast does not compile.
class IGameAnalyticsService : public virtual IAnalyticsService {
 public:
  using Fields = EventParameters;
  using Text = std::string_view;

  virtual void SendDesignEvent(Text eventName) = 0;
  // A literal 0 as the second argument is ambiguous, as it converts equally well to float and to a
  // null Fields pointer. Write 0.0f for a value, or nullptr to choose the fields overload.
  virtual void SendDesignEvent(Text eventName, float eventValue) = 0;
  virtual void SendDesignEvent(Text eventName, const Fields* customFields) = 0;
  virtual void SendDesignEvent(Text eventName, float eventValue, const Fields* customFields) = 0;

  virtual void SendBusinessEvent(Text currency, int amount, Text itemType, Text itemId, Text cartType) = 0;
  virtual void SendBusinessEvent(Text currency, int amount, Text itemType, Text itemId, Text cartType,
                                 const Fields* customFields) = 0;

  virtual void SendErrorEvent(ErrorSeverity severity, Text message) = 0;
  virtual void SendErrorEvent(ErrorSeverity severity, Text message, const Fields* customFields) = 0;

  // The amount is a float here but an int in SendBusinessEvent. Float holds whole numbers exactly
  // up to 16777216, so 16777217 arrives as 16777216.
  virtual void SendResourceEvent(ResourceFlowType flowType, Text currency, float amount, Text itemType, Text itemId) = 0;
  virtual void SendResourceEvent(ResourceFlowType flowType, Text currency, float amount, Text itemType, Text itemId,
                                 const Fields* customFields) = 0;

  virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement) = 0;
  virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement, std::int64_t duration) = 0;
  // AdError does not convert to an integer, so AdError::NoFill selects this overload and a plain
  // integer variable selects the duration one.
  virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement, AdError noAdReason) = 0;
  virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement,
                           const Fields* customFields) = 0;
  virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement, std::int64_t duration,
                           const Fields* customFields) = 0;
  virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement, AdError noAdReason,
                           const Fields* customFields) = 0;

  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01) = 0;
  // The third argument's type picks the meaning: 120 is a score, "level3" is progression02, and a
  // Fields pointer, nullptr included, is customFields. A double also lands here and is truncated,
  // 12.7 becoming 12.
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, int score) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02, int score) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, const Fields* customFields) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02,
                                    Text progression03) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, int score,
                                    const Fields* customFields) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02,
                                    Text progression03, int score) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02,
                                    const Fields* customFields) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02, int score,
                                    const Fields* customFields) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02,
                                    Text progression03, const Fields* customFields) = 0;
  virtual void SendProgressionEvent(ProgressionStatus status, Text progression01, Text progression02,
                                    Text progression03, int score, const Fields* customFields) = 0;

  // Nine of the ten arguments are Text, so swapping two of them still compiles; check the order at
  // each call. The views own nothing, so an implementation that keeps the text after returning
  // must copy it.
  virtual void SendImpressionEvent(Text adUnitId, Text adUnitFormat, Text networkName, Text placement, Text creativeId,
                                   double revenue, Text countryCode, Text sdkName, Text sdkVersion, Text rawData) = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services::GameAnalytics
