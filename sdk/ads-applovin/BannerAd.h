#pragma once
// Applovin::BannerAd: a banner over the one MAX unit of the settings' BannerID (read at every use,
// as stored). The unit banner's twin (UnitBannerAd, on whose mechanics it stands) with these
// differences: callbacks count only when their id is, exactly, the Id of the record of the last
// accepted Load (so none before the first one); no revenue is kept; the safe area is measured at
// every load, and the banner is created before the loading flags and LoadedStatusChanged; the
// width for "google admob" is 780 on 780 points or more, else 320; at a show the MAX banner is
// hidden, resized, and shown again 100 ms later, with the layout line 100 ms after that; only
// Initialize, the callbacks and the invalid id log (Error "Banner ID is invalid"). The service
// fills its banner slot with the facade, so nothing makes this class but its own users.
//
//   BannerAd banner;
//   banner.Initialize();   // "[BANNERAD] Attempt to initialize banner", once its callbacks
//   banner.Load();
//   banner.Show("Menu");   // Shown at once; the MAX banner shows 100 ms later
//
// Lines: logger "Tolvane-Applovin". Main thread.

#include <memory>
#include <optional>
#include <string>

#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads-applovin/detail/BannerAdCore.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

// A banner that can hold back its loads and be disposed of, without the unit members.
class IApplovinPartialScreenAd : public virtual IAdPartialScreen, public virtual IApplovinAd {
 public:
  virtual void Dispose() = 0;
};

class BannerAd final : public detail::BannerAdCore<IApplovinPartialScreenAd> {
 public:
  BannerAd();
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;
  ~BannerAd() override;

  void Hide() override;
  void Destroy() override;
  bool Enabled() const override;
  // Once: MAX's banner callbacks (loaded, load failed, clicked, revenue paid, expanded, collapsed).
  void Initialize() override;
  void Load() override;
  void Show(std::optional<std::string> adTag) override;
  bool Initialized() const { return initialized_; }

 private:
  friend class detail::BannerAdCore<IApplovinPartialScreenAd>;
  void AdjustBannerSizeForNetwork();
  // Whether a callback for `adUnitId` is this banner's.
  bool Counts(const std::string& adUnitId) const;

  void OnBannerAdLoaded(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdLoadFailed(const std::string& adUnitId, const vendor::applovin::ErrorInfo& errorInfo);
  void OnBannerAdClicked(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdRevenuePaid(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdExpanded(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdCollapsed(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);

  bool accepted_ = false;  // a Load was accepted: the record's Id names the callbacks that count
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
