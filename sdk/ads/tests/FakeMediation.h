/*
 * Lets a test play the part of the mediation SDK. Queries on a fake ad return public fields the
 * test sets, events are raised by emitting the public signals, and commands are only noted, apart
 * from Hide, which also clears isShowing. Starting the service just counts the start and keeps the
 * result callback, so the test decides when and how the start ends. The ads and the journal are
 * members of the service, and each ad writes to that journal through a reference.
 */
#pragma once
// Test doubles of the ads tests: ads whose state the test sets and whose calls go to a shared
// journal ("banner.Load", "interstitial.Show(tag)"), and a mediation service over them whose start
// the test reports by hand. FakeMediationService also serves app-open ads and MRECs.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "sdk/ads/IAd.h"
#include "sdk/ads/IAdHandler.h"
#include "sdk/ads/MediationService.h"
#include "sdk/core/logging/LogManager.h"

namespace QuillmoorGames::TolvaneModule::testing {

using Journal = std::vector<std::string>;

// Holds what full-screen and partial-screen ads have in common, so the two fakes below add only
// the events and calls that differ.
template <class Interface>
class FakeAdBase : public Interface {
 public:
  // The journal is kept by reference, so it has to outlive the ad.
  FakeAdBase(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

  // Code under test connects through these accessors, while the test emits on the signal members
  // of the same name in lower case.
  AdEvent FailedToLoad() override { return failedToLoad; }
  AdEvent Loaded() override { return loaded; }
  AdEvent LoadedStatusChanged() override { return loadedStatusChanged; }
  AdDataEvent Shown() override { return shown; }
  AdEvent Clicked() override { return clicked; }
  AdDataEvent AdDataObtained() override { return adDataObtained; }
  AdRevenueEvent RevenueDataObtained() override { return revenueDataObtained; }
  AdErrorEvent ErrorDataObtained() override { return errorDataObtained; }

  bool Enabled() const override { return enabled; }
  bool IsLoaded() const override { return isLoaded; }
  bool IsLoading() const override { return isLoading; }
  bool IsShowing() const override { return isShowing; }
  std::shared_ptr<AdDTO> Data() const override { return data; }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return revenueData; }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return errorData; }

  void Initialize() override { Note("Initialize"); }
  // Neither Load nor Show touches a flag or raises an event: a test that wants the load to end
  // emits loaded or failedToLoad itself.
  void Load() override { Note("Load"); }
  // A call without a tag is written as "none", so a banner shown that way reads
  // "banner.Show(none)".
  void Show(std::optional<std::string> adTag) override { Note("Show(" + adTag.value_or("none") + ")"); }

  // The starting state is an ad that is enabled but has nothing loaded and no records.
  bool enabled = true;
  bool isLoaded = false;
  bool isLoading = false;
  bool isShowing = false;
  std::shared_ptr<AdDTO> data;
  std::shared_ptr<AdRevenueDTO> revenueData;
  std::shared_ptr<AdErrorDTO> errorData;

  AdSignal failedToLoad, loaded, loadedStatusChanged, clicked;
  AdDataSignal shown, adDataObtained;
  AdRevenueSignal revenueDataObtained;
  AdErrorSignal errorDataObtained;

 protected:
  // Into the journal, and onto the engine log under "FakeAds", so a test sees the calls in order
  // with the module's lines.
  void Note(const std::string& call) {
    // The name and the call make one entry: "interstitial" and "Load" give "interstitial.Load".
    // The log line reuses that entry, so both texts agree.
    journal_.push_back(name_ + "." + call);
    engine::Log::Info("FakeAds", journal_.back());
  }

 private:
  std::string name_;
  Journal& journal_;
};

class FakeFullScreenAd : public FakeAdBase<IAdFullScreen> {
 public:
  using FakeAdBase::FakeAdBase;
  AdEvent FailedToShow() override { return failedToShow; }
  AdClosedEvent Closed() override { return closed; }
  AdSignal failedToShow;
  AdClosedSignal closed;
};

class FakePartialScreenAd : public FakeAdBase<IAdPartialScreen> {
 public:
  using FakeAdBase::FakeAdBase;
  AdEvent Hidden() override { return hidden; }
  AdEvent Destroyed() override { return destroyed; }
  bool IsDestroyed() const override { return isDestroyed; }
  void Hide() override {
    Note("Hide");
    // A controller refuses to show a partial-screen ad that is already showing, so without this
    // the banner could not come back after being hidden for an interstitial.
    isShowing = false;
  }
  // isDestroyed stays as it was; a test sets it by hand.
  void Destroy() override { Note("Destroy"); }
  AdSignal hidden, destroyed;
  bool isDestroyed = false;
};

class FakeMediationConfig : public IMediationServiceConfig {
 public:
  std::string ApplicationID() const override { return "sdk-key"; }
  std::string BannerID() const override { return "banner"; }
  std::string InterstitialID() const override { return "inter"; }
  std::string RewardedVideoID() const override { return "rewarded"; }
  bool IsChildApp() const override { return false; }
};

// A mediation service whose start the test reports (report) or makes throw (throwOnStart).
class FakeMediationService : public MediationService<FakeMediationService, FakeMediationConfig>,
                             public IAppOpenAdHandler,
                             public IMrecAdHandler {
 public:
  using MediationService::Initialize;
  using MediationService::SetFailureReason;

  std::string SDKVersion() const override { return "1.0"; }
  // Hands out a non-const pointer from a const method, which is why config_ is mutable.
  FakeMediationConfig* ServiceConfig() const override { return &config_; }
  void OpenDebugMenu() override { ++debugMenus; }
  Utilities::ILog& Logger() override { return *logger_; }

  IAdPartialScreen* Banner() override { return &banner; }
  IAdFullScreen* Interstitial() override { return &interstitial; }
  // Null stands for a service without this ad; the other ads are offered unconditionally.
  IAdFullScreen* RewardedVideo() override { return offerRewardedVideo ? &rewardedVideo : nullptr; }
  IAdFullScreen* AppOpen() override { return &appOpen; }
  IAdPartialScreen* Mrec() override { return &mrec; }

  // Declared before the ads because they take a reference to it: members are built in this order
  // and destroyed in reverse, so the journal outlives them.
  Journal journal;
  FakePartialScreenAd banner{"banner", journal};
  FakeFullScreenAd interstitial{"interstitial", journal};
  FakeFullScreenAd rewardedVideo{"rewardedVideo", journal};
  FakeFullScreenAd appOpen{"appOpen", journal};
  FakePartialScreenAd mrec{"mrec", journal};

  bool offerRewardedVideo = true;  // false: a service that has no rewarded video (yet)
  int starts = 0;
  int debugMenus = 0;
  bool throwOnStart = false;
  // Set by Initialize, so a test calls it only after the module has started the service.
  SetResult report;

 protected:
  void Initialize(SetResult setResult) override {
    // Counted before the throw, so a start that fails is counted too; report then keeps its
    // earlier value.
    ++starts;
    if (throwOnStart) throw std::runtime_error("mediation SDK missing");
    report = std::move(setResult);
  }

 private:
  mutable FakeMediationConfig config_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("FakeMediationService");
};

}  // namespace QuillmoorGames::TolvaneModule::testing
