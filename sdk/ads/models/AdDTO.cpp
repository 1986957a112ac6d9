/*
 * Gives a new ad record its id and starting times, and turns its pairs of times into durations in
 * fractional seconds.
 */
#include "sdk/ads/models/AdDTO.h"

#include "platform/engine/Guid.h"

namespace QuillmoorGames::TolvaneModule {

namespace {

double Seconds(AdDTO::TimePoint from, AdDTO::TimePoint to) { return std::chrono::duration<double>(to - from).count(); }

}  // namespace

AdDTO::AdDTO() : UID(engine::NewGuidText()) {
  // One clock reading for all four times makes both durations exactly 0 until a time is stamped.
  const TimePoint now = Toskel::Utilities::DateTimeUtility::UtcNow();
  StartLoadingTime = EndLoadingTime = StartDisplayingTime = EndDisplayingTime = now;
}

double AdDTO::LoadingDuration() const { return Seconds(StartLoadingTime, EndLoadingTime); }

double AdDTO::DisplayDuration() const { return Seconds(StartDisplayingTime, EndDisplayingTime); }

}  // namespace QuillmoorGames::TolvaneModule
