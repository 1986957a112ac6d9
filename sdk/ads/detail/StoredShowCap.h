#pragma once
// The show cap of a capped fullscreen controller (the interstitial and the app-open ad): the next
// allowed show time kept in the module store under the controller's key ("now" while none is
// stored; the setter writes the store in memory, the global save stores it), the seconds left, and
// the Capped event.

#include <chrono>
#include <string>
#include <string_view>

#include "sdk/ads/IAdCapHandler.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/detail/ServiceAds.h"
#include "sdk/ads/detail/StoredTime.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::TolvaneModule::detail {

class StoredShowCap : public IAdCapHandler {
 public:
  explicit StoredShowCap(std::string_view storeKey) : storeKey_(storeKey) {}

  AdEvent Capped() override { return capped_; }
  TimePoint NextShowTime() const override {
    using Toskel::Utilities::DateTimeUtility;
    return FromStoredTime(
        Tolvane::Kordin().Get<KordinModule::DateTime>(std::string(storeKey_), ToStoredTime(DateTimeUtility::UtcNow())));
  }
  void SetNextShowTime(TimePoint nextShowTime) override {
    Tolvane::Kordin().Set(std::string(storeKey_), ToStoredTime(nextShowTime));
  }
  // Seconds until NextShowTime, negative once it passed.
  double Cooldown() const override {
    return std::chrono::duration<double>(NextShowTime() - Toskel::Utilities::DateTimeUtility::UtcNow()).count();
  }
  bool IsCapped() const override { return Cooldown() > 0; }

 protected:
  // Now + `seconds` as the next show time, then the Debug line "<key> is MM/dd/yyyy HH:mm:ss".
  void CapFor(int seconds) {
    SetNextShowTime(Toskel::Utilities::DateTimeUtility::UtcNow() + std::chrono::seconds(seconds));
    LogNextShowTime();
  }
  void LogNextShowTime() const {
    AdsLog().Debug(std::string(storeKey_) + " is " +
                   Toskel::Utilities::DateTimeUtility::InvariantGeneralText(NextShowTime()));
  }

  AdSignal capped_;

 private:
  std::string_view storeKey_;
};

}  // namespace QuillmoorGames::TolvaneModule::detail
