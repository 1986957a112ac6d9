#pragma once
// Applovin::MrecAd: the MREC (a medium rectangle view) over the one MAX unit of the settings'
// MrecID, read at every use. The mediation service makes it with itself, before MAX starts.
//
//   MrecAd mrec;
//   mrec.Initialize();   // MAX's six MREC callbacks (every MREC callback counts as this MREC's)
//   mrec.Load();         // creates the centred MAX view, which loads it
//   mrec.Show("Pause");  // Shown at once, loaded or not
//
// Load: held back while blocked (several become one, run at UnblockLoad); nothing while loading or
// loaded; an empty id logs Error "Mrec ID is invalid" and raises nothing. Show, Hide and Destroy
// raise their events at once. LoadedStatusChanged comes when a load is accepted and when it
// succeeds. The records exist from construction, so a show before any load reports one. Lines:
// logger "Tolvane-Applovin" (Debug, Error for failures). Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/Lifetime.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/core/logging/Logger.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class MrecAd final : public TolvaneModule::detail::PartialScreenAdSignals<IAdPartialScreen>, public IApplovinAd {
 public:
  MrecAd();
  MrecAd(const MrecAd&) = delete;
  MrecAd& operator=(const MrecAd&) = delete;

  bool IsDestroyed() const override { return isDestroyed_; }
  void Hide() override;
  void Destroy() override;

  bool Enabled() const override;
  bool IsLoaded() const override { return isLoaded_; }
  bool IsLoading() const override { return isLoading_; }
  bool IsShowing() const override { return isShowing_; }
  std::shared_ptr<AdDTO> Data() const override { return records_.data; }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return records_.revenue; }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return records_.error; }
  // Subscribes to MAX's MREC callbacks; called once, by the service.
  void Initialize() override;
  void Load() override;
  void Show(std::optional<std::string> adTag) override;

  void BlockLoad() override { blockLoad_ = true; }
  void UnblockLoad() override;

  const std::map<std::string, std::string>& ExtraParameters() const { return extraParameters_; }

 private:
  void OnMrecAdLoaded(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnMrecAdLoadFailed(const std::string& adUnitId, const vendor::applovin::ErrorInfo& errorInfo);
  void OnMrecAdClicked(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnMrecAdRevenuePaid(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnMrecAdExpanded(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnMrecAdCollapsed(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);

  std::map<std::string, std::string> extraParameters_;
  std::shared_ptr<Utilities::Logger> logger_;
  bool blockLoad_ = false, loadRequested_ = false;
  bool isLoaded_ = false, isLoading_ = false, isShowing_ = false, isDestroyed_ = true;
  AdRecords records_;
  engine::Lifetime lifetime_;  // MAX's answers that come after the ad is gone do nothing
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
