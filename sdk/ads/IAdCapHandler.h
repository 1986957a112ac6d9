#pragma once
// IAdCapHandler: the show cap of an ad-kind controller (interstitial, app open): the next time a
// show is allowed, the seconds until then (negative once passed), whether a show would be refused
// now, and the event raised when one was.

#include "sdk/ads/IAd.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule {

class IAdCapHandler {
 public:
  using TimePoint = Toskel::Utilities::DateTimeUtility::TimePoint;

  virtual ~IAdCapHandler() = default;
  virtual AdEvent Capped() = 0;
  virtual bool IsCapped() const = 0;
  virtual double Cooldown() const = 0;
  virtual TimePoint NextShowTime() const = 0;
  virtual void SetNextShowTime(TimePoint nextShowTime) = 0;
};

}  // namespace QuillmoorGames::TolvaneModule
