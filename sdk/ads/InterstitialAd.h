#pragma once
// InterstitialAd: the ads module's interstitial controller, reached as Tolvane::Interstitial(). It
// wraps the registered mediation service's interstitial, fetched at every use, and adds the
// module's gates (enabled only while the module is Ready and the service has an enabled
// interstitial) and the show cap: the next allowed show time, kept in the module store under
// "InterstitialAdNextShowTime". Main thread.
//
//   Tolvane::Interstitial().Load();
//   if (later > Tolvane::Interstitial().NextShowTime()) Tolvane::Interstitial().SetNextShowTime(later);

#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule {

class IAdFullScreen;

class InterstitialAd {
 public:
  using TimePoint = Toskel::Utilities::DateTimeUtility::TimePoint;

  bool Enabled() const;
  // The service's interstitial's values; false without a service or its interstitial.
  bool IsLoaded() const;
  bool IsShowing() const;

  // The stored next allowed show time (UTC); "now" while none is stored. The setter writes the
  // store in memory; it reaches the stored preferences at the next global save.
  TimePoint NextShowTime() const;
  void SetNextShowTime(TimePoint nextShowTime);

  // Called once by the ads module when its service is ready: Info "Interstitial is disabled" when
  // not Enabled.
  void Initialize();
  // Info "Interstitial is disabled" / "Interstitial is already loaded", else the service's
  // interstitial loads. The no-ads state does not hold a load back.
  void Load();

 private:
  static IAdFullScreen* ServiceInterstitial();
};

}  // namespace QuillmoorGames::TolvaneModule
