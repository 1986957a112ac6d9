#pragma once
// Applovin::AppOpenAd: the app-open ad over the one MAX unit of the settings' AppOpenID, read at
// every use. The mediation service makes it with itself, before MAX starts. Its loads are never
// held back (it is not an IApplovinAd).
//
//   AppOpenAd appOpen;
//   appOpen.Initialize();       // MAX's seven app-open callbacks (every one counts as this ad's)
//   appOpen.Load();
//   if (appOpen.IsLoaded()) appOpen.Show("Resume");   // Shown when MAX has displayed it
//
// IsLoaded is asked of MAX at every read (enabled, MAX started, the unit ready). Load: nothing
// while loading or loaded; an empty id logs Error "App Open ID is invalid" and raises nothing.
// Closed always carries true. The record leaves NetworkPlacement empty; the records exist from
// construction, so a show or a callback before any load has one to write to. Lines: logger
// "Tolvane-Applovin" (Debug, Error for failures). Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/Lifetime.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/core/logging/Logger.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class AppOpenAd final : public TolvaneModule::detail::FullScreenAdSignals<IAdFullScreen> {
 public:
  AppOpenAd();
  AppOpenAd(const AppOpenAd&) = delete;
  AppOpenAd& operator=(const AppOpenAd&) = delete;

  bool Enabled() const override;
  bool IsLoaded() const override;
  bool IsLoading() const override { return isLoading_; }
  bool IsShowing() const override { return isShowing_; }
  std::shared_ptr<AdDTO> Data() const override { return records_.data; }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return records_.revenue; }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return records_.error; }
  // Subscribes to MAX's app-open callbacks; called once, by the service.
  void Initialize() override;
  void Load() override;
  // Asks MAX to show the ad; Shown follows MAX's displayed callback.
  void Show(std::optional<std::string> adTag) override;

  const std::map<std::string, std::string>& ExtraParameters() const { return extraParameters_; }

 private:
  void OnAppOpenAdLoaded(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnAppOpenAdLoadFailed(const std::string& adUnitId, const vendor::applovin::ErrorInfo& errorInfo);
  void OnAppOpenAdDisplayed(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnAppOpenAdClicked(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnAppOpenAdRevenuePaid(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnAppOpenAdHidden(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnAppOpenAdFailedToDisplay(const std::string& adUnitId, const vendor::applovin::ErrorInfo& errorInfo,
                                  const vendor::applovin::AdInfo& adInfo);

  std::map<std::string, std::string> extraParameters_;
  std::shared_ptr<Utilities::Logger> logger_;
  bool isLoading_ = false, isShowing_ = false;
  AdRecords records_;
  engine::Lifetime lifetime_;  // MAX's answers that come after the ad is gone do nothing
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
