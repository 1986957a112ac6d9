#pragma once
// The interstitial and rewarded ads the AppLovin service hands to the ads module:
// BusinessInterstitialAd and BusinessRewardedVideoAd. Each decides once, at construction, which
// object serves its format (`current`): the several-unit ad when the format's revenue
// optimization is on, else one unit for the default id. It forwards every call and relays every
// event of that object; Shown carries the facade's Data (the current object's record).
//
//   BusinessInterstitialAd interstitial;   // "[INTERBUSINESS] Select default ad"
//   interstitial.Initialize();
//   interstitial.BlockLoad();               // the fast-banner phase holds loads back...
//   interstitial.Load();                    // ...noted
//   interstitial.UnblockLoad();             // ...and carried out once now
//
// The hold-back lives in the facade only: the current object is never blocked, so its own loads
// (the several-unit ad's first-ad load, its reloads) are not held back, nor is a show. The
// rewarded facade builds both candidates and uses only the current one; its lines print the
// current object's text form ("UnitRewardedVideoAd"). Lines are Debug on the mediation
// service's logger; of the relays only the interstitial's failed-to-load and loaded ones log.
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Signal.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads-applovin/MultiFullScreenAd.h"
#include "sdk/ads-applovin/UnitFullScreenAd.h"
#include "sdk/ads/detail/AdSignals.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

// What the two facades share: the state read from the current object, its relays, the hold-back.
class BusinessFullScreenAd : public TolvaneModule::detail::FullScreenAdSignals<IAdFullScreen>, public virtual IApplovinAd {
 public:
  BusinessFullScreenAd(const BusinessFullScreenAd&) = delete;
  BusinessFullScreenAd& operator=(const BusinessFullScreenAd&) = delete;

  bool Enabled() const override { return current_->Enabled(); }
  bool IsLoaded() const override { return current_->IsLoaded(); }
  bool IsLoading() const override { return current_->IsLoading(); }
  bool IsShowing() const override { return current_->IsShowing(); }
  std::shared_ptr<AdDTO> Data() const override { return current_->Data(); }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return current_->RevenueData(); }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return current_->ErrorData(); }

 protected:
  // `tag` begins the lines; `logLoadRelays`: the failed-to-load and loaded relays write a line.
  BusinessFullScreenAd(std::string_view tag, bool logLoadRelays);
  // Makes `current` the serving object and subscribes the ten relays to it.
  void Serve(IAdFullScreen& current);
  void Log(std::string_view text) const;

  const std::string_view tag_;
  IAdFullScreen* current_ = nullptr;
  LoadHoldBack holdBack_;

 private:
  const bool logLoadRelays_;
  std::vector<engine::ScopedConnection> relays_;
};

class BusinessInterstitialAd final : public BusinessFullScreenAd {
 public:
  // A MultiInterstitialAd over the interstitial ids when interstitial revenue optimization is on,
  // else a UnitInterstitialAd for the default id.
  BusinessInterstitialAd();

  void Initialize() override;
  void Load() override;
  void Show(std::optional<std::string> adTag) override;
  void BlockLoad() override;
  void UnblockLoad() override;

 private:
  std::unique_ptr<IAdFullScreen> ad_;
};

class BusinessRewardedVideoAd final : public BusinessFullScreenAd {
 public:
  // Both candidates: a MultiRewardedVideoAd over the rewarded ids and a UnitRewardedVideoAd for the
  // default id; the first serves when rewarded revenue optimization is on.
  BusinessRewardedVideoAd();

  void Initialize() override;
  void Load() override;
  void Show(std::optional<std::string> adTag) override;
  void BlockLoad() override;
  void UnblockLoad() override;

 private:
  // The current object's text form.
  std::string CurrentText() const;

  std::unique_ptr<MultiRewardedVideoAd> multiAd_;
  std::unique_ptr<UnitRewardedVideoAd> defaultAd_;
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
