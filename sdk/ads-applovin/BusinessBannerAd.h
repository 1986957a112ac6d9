#pragma once
// BusinessBannerAd: the banner the mediation service hands to the ads module. It answers for one
// current banner and raises that banner's events as its own; the current banner changes with the
// fast-banner phase.
//
// Without a fast banner id the default unit is current for good and every call goes to it. With
// one, the fast unit is current and its first load opens the phase: the interstitial, rewarded
// and MREC ads (each that can hold its loads back; the app-open ad cannot) hold their loads until
// the fast banner is first shown or "FastBannerTimeout" seconds of real time have passed
// (no timeout at 0 or less). The phase ends once; then
//   - with banner revenue optimization on, the banner over several units becomes current, loads,
//     and shows when it is loaded and banners show after load, or else at its first unit's load
//     when the fast banner was showing or banners show after load;
//   - otherwise, when the default unit is another unit, it loads beside the fast one and at its
//     first load replaces it (the fast unit is hidden and disposed of; the default is shown,
//     without a tag, only when the fast one was showing);
//   - when both are one unit, nothing more happens.
// A load while the phase is open (the ads module retrying a failed fast banner) only loads the
// fast unit again. Destroy destroys every banner and, while the phase is open, closes it: the
// other formats load again, and no banner is switched to, loaded or shown afterwards; nothing is
// rebuilt.
//
//   BusinessBannerAd banner;    // at MAX's start
//   banner.Initialize();        // the current banner's callbacks and relays
//   banner.Load();              // the phase, or the current banner's load
//
// Lines: logger "Tolvane-Applovin", Debug, "[BANNERBUSINESS] ". Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Signal.h"
#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/core/logging/Logger.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class MultipleBannerAd;
class UnitBannerAd;

class BusinessBannerAd final : public TolvaneModule::detail::PartialScreenAdSignals<IAdPartialScreen>, public IApplovinAd {
 public:
  static constexpr std::string_view FastBannerTimeoutContext = "FastBannerTimeout";

  BusinessBannerAd();
  BusinessBannerAd(const BusinessBannerAd&) = delete;
  BusinessBannerAd& operator=(const BusinessBannerAd&) = delete;
  ~BusinessBannerAd() override;

  bool IsDestroyed() const override;
  void Hide() override;
  void Destroy() override;

  bool Enabled() const override;
  bool IsLoaded() const override;
  bool IsLoading() const override;
  bool IsShowing() const override;
  std::shared_ptr<AdDTO> Data() const override;
  std::shared_ptr<AdRevenueDTO> RevenueData() const override;
  std::shared_ptr<AdErrorDTO> ErrorData() const override;
  void Initialize() override;
  void Load() override;
  void Show(std::optional<std::string> adTag) override;

  void BlockLoad() override;
  void UnblockLoad() override;

  // The banner answered for: the fast unit, the default unit or the banner over several units.
  const IAdPartialScreen& Current() const { return *current_; }
  MultipleBannerAd& MultiBanner() const { return *multiBanner_; }

 private:
  enum class Phase { NotEntered, Open, Done };

  void RegisterEvents(IAdPartialScreen& banner);
  void UnregisterEvents(IAdPartialScreen& banner);
  void EnterFastBannerPhase();
  void OnFastBannerShown();
  void OnFastBannerTimeout();
  void EndFastBannerPhase();
  void OnContinueAfterFastBanner();
  void MultiBannerOnLoadedAfterFastBanner();
  void DefaultBannerOnLoadedAfterFastBanner();
  // "(fast: True, multi: False, default: False)" of the current banner.
  std::string CurrentFlags() const;

  UnitBannerAd* defaultBanner_;
  UnitBannerAd* fastBanner_;
  std::unique_ptr<MultipleBannerAd> multiBanner_;
  IAdPartialScreen* current_;
  UnitBannerAd* adObjectBeforeMultiBannerIsSetAsCurrent_ = nullptr;
  std::optional<std::string> adTag_;
  bool blockLoad_ = false, loadRequested_ = false;
  Phase phase_ = Phase::NotEntered;
  std::vector<IApplovinAd*> blockedAds_;  // the other formats the phase holds back
  std::map<const IAdPartialScreen*, std::vector<engine::ScopedConnection>> relays_;
  engine::ScopedConnection fastBannerShown_, fastBannerTimeout_;
  engine::ScopedConnection multiBannerLoaded_, defaultBannerLoaded_;
  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
