#pragma once
// The placeholder mediation service's five ads: loads that end after a set number of seconds of
// real time and succeed or fail as the service's settings say, shows that succeed or fail the same
// way, and the events a real ad raises. The fullscreen three (interstitial, rewarded video, app
// open) share DummyFullScreenAd, the banner and the MREC share DummyPartialScreenAd; a kind differs
// only in its settings, its log texts and its record's format.
//
// Fullscreen: Load does nothing while loaded or loading; offline it fails at once; else it ends
// after the delay with Loaded and LoadedStatusChanged, or FailedToLoad. Show needs no load: it
// clears IsLoaded and raises Shown and Closed within the call (IsShowing is never set), or
// FailedToShow; LoadedStatusChanged comes last either way.
// Partial screen: every Load starts over (LoadedStatusChanged first; offline LoadedStatusChanged
// and FailedToLoad at once); Show raises Shown and leaves the load alone; Hide acts only while
// showing; Destroy leaves a running load to end as it would.
//
// Each ad holds a record from its construction (its kind's unit id from the settings, else the
// kind's name; its format; "Dummy" as mediation and network), and each load that gets past the
// gates starts a new one; the load and display times are stamped as they pass. Clicked and the
// three record events are never raised. The ads log to the service's logger ("Tolvane-Dummy").
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/ads/services/dummy/DummyMediationServiceConfig.h"
#include "sdk/core/logging/ILog.h"

namespace QuillmoorGames::TolvaneModule::Services::Dummy {

// What sets one placeholder kind apart.
struct DummyAdKind {
  std::string_view loadName;  // in the load lines: "Dummy <loadName> Loaded"
  std::string_view showName;  // in the show lines: "Dummy <showName> Shown"
  std::string_view unitName;  // the record's id when the settings give none
  std::string_view format;
  bool enabled;
  std::string (DummyMediationServiceConfig::*unitId)() const;
  bool DummyMediationServiceConfig::*loadSuccessfully;
  bool DummyMediationServiceConfig::*showSuccessfully;
  int DummyMediationServiceConfig::*loadDelay;
};

// The flags, the record and the delayed load every placeholder has.
template <class Signals>
class DummyAd : public Signals {
 public:
  bool Enabled() const override { return kind_.enabled; }
  bool IsLoaded() const override { return isLoaded_; }
  bool IsLoading() const override { return isLoading_; }
  bool IsShowing() const override { return isShowing_; }
  std::shared_ptr<AdDTO> Data() const override { return data_; }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return nullptr; }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return nullptr; }
  void Initialize() override {}

 protected:
  explicit DummyAd(const DummyAdKind& kind);

  // The service's settings (their defaults while the asset is missing) and logger.
  static const DummyMediationServiceConfig& Settings();
  static Utilities::ILog& Log();
  static bool Offline();

  // A new record for a load that starts now.
  void StartRecord();
  // Waits the kind's delay on real time, then ends the load as the settings say.
  engine::Task<void> FinishLoadLater(std::shared_ptr<AdDTO> record);

  const DummyAdKind& kind_;
  bool isLoaded_ = false;
  bool isLoading_ = false;
  bool isShowing_ = false;
  std::shared_ptr<AdDTO> data_;
  engine::Lifetime lifetime_;  // a load still waiting when the ad goes does nothing
};

class DummyFullScreenAd : public DummyAd<detail::FullScreenAdSignals<IAdFullScreen>> {
 public:
  void Load() override;
  void Show(std::optional<std::string> adTag) override;

 protected:
  using DummyAd::DummyAd;
  // What Closed passes.
  virtual bool Watched() const { return true; }
};

class DummyPartialScreenAd : public DummyAd<detail::PartialScreenAdSignals<IAdPartialScreen>> {
 public:
  bool IsDestroyed() const override { return isDestroyed_; }
  void Load() override;
  void Show(std::optional<std::string> adTag) override;
  void Hide() override;
  void Destroy() override;

 protected:
  using DummyAd::DummyAd;

 private:
  bool isDestroyed_ = false;
};

class DummyInterstitialAd final : public DummyFullScreenAd {
 public:
  DummyInterstitialAd();
};

class DummyRewardedVideoAd final : public DummyFullScreenAd {
 public:
  DummyRewardedVideoAd();

 protected:
  // The settings' GiveRewardAfterRewardedVideo.
  bool Watched() const override;
};

class DummyAppOpenAd final : public DummyFullScreenAd {
 public:
  DummyAppOpenAd();
};

class DummyBannerAd final : public DummyPartialScreenAd {
 public:
  DummyBannerAd();
};

// Not enabled: nothing turns it on, and the service offers no MREC to the ads module.
class DummyMrecAd final : public DummyPartialScreenAd {
 public:
  DummyMrecAd();
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Dummy
