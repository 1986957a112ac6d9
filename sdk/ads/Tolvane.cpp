/*
 * Starts the mediation service and the ad controllers, then keeps them in step with the inventory
 * and the network. The start is a chain of callbacks: Cavish, then Fendrel, then the service
 * itself, after which OnServiceReady reads the no-ads state, reports the result, and sets up and
 * loads the ads. From then on the inventory, reachability and save listeners work on one
 * class-level state, which the static accessors read too. A service must be registered before
 * Initialize runs, because the start fails at once without one.
 */
#include "sdk/ads/Tolvane.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MrecAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/TolvaneFullscreenAdWrapper.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/module/WaitForModule.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/AdIdUtility.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/core/utilities/DateTimeUtility.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/storage/Kordin.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::TolvaneModule {

using CavishModule::Cavish;
using FendrelModule::Fendrel;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::Managers::GlobalEventsManager;
using Toskel::Managers::InternetConnectionManager;
using Toskel::Utilities::AdIdUtility;
using Toskel::Utilities::CorvaneMainThreadDispatcher;
using Toskel::Utilities::DateTimeUtility;

namespace {

struct TolvaneState {
  // Made in this order when the class-level state is first used.
  BannerAd banner;
  InterstitialAd interstitial;
  RewardedVideoAd rewardedVideo;
  AppOpenAd appOpen;
  MrecAd mrec;

  // Not owned. Null until the first registration, which is the one that stays.
  IMediationService<>* service = nullptr;
  // A cached answer from the inventory. It is false until OnServiceReady asks, even for a player
  // who owns the item.
  bool noAds = false;
  // Turns true only once the fetched ad id is found in the config's list, so an early reader sees
  // false.
  bool isTesterDevice = false;
  // Kept here because the result comes several callbacks after Initialize has returned.
  Toskel::StartupStateMachine::SetResult setResultCallback;
  std::shared_ptr<KordinModule::KordinPlayerPrefs> kordin;

  // What the start subscribed to; kept for the process.
  engine::ScopedConnection reachabilityListener;
  engine::ScopedConnection itemAddedListener;
  engine::ScopedConnection itemRemovedListener;
  engine::ScopedConnection saveListener;
  // Members are destroyed in reverse order, so this connection to rewardedVideo's Closed event is
  // released while that controller still exists.
  engine::ScopedConnection rewardedClosedListener;
};

// Class-level: made on first use, dropped by SingletonRegistry::Reset.
TolvaneState& Shared() { return Toskel::ClassState<TolvaneState>::Get(); }

// For a polymorphic reference typeid gives the dynamic type, so the log lines name the concrete
// service and not the interface.
std::string ClassName(const IMediationService<>& service) { return SimpleTypeName(typeid(service)); }

// Gives null both without a config and when the config names no item; the callers then treat the
// game as one without a no-ads item.
std::shared_ptr<FendrelModule::Models::Item> NoAdsItem() {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  return config ? config->NoAdsItem() : nullptr;
}

}  // namespace

Tolvane::Tolvane() : logger_(Utilities::LogManager::GetLogger("Tolvane")) {}

void Tolvane::RegisterService(IMediationService<>* service) {
  if (!service) return;
  TolvaneState& state = Shared();
  if (!state.service) state.service = service;
  // Names the service that is held, not the one passed in: registering A and then B logs A twice.
  Instance().Logger().Debug("Registering Service: " + ClassName(*state.service));
}

IMediationService<>* Tolvane::Service() { return Shared().service; }

bool Tolvane::IsTesterDevice() { return Shared().isTesterDevice; }

bool Tolvane::NoAds() { return Shared().noAds; }

// Changes nothing. The no-ads state follows the inventory, through OnServiceReady and the two item
// listeners.
void Tolvane::SetNoAdsActive() {
  Instance().Logger().Warn("Attempting to set no ads active state when fendrel is available. This will be ignored!");
}

void Tolvane::OpenDebugMenu() {
  if (IMediationService<>* service = Shared().service) service->OpenDebugMenu();
}

BannerAd& Tolvane::Banner() { return Shared().banner; }
InterstitialAd& Tolvane::Interstitial() { return Shared().interstitial; }
RewardedVideoAd& Tolvane::RewardedVideo() { return Shared().rewardedVideo; }
AppOpenAd& Tolvane::AppOpen() { return Shared().appOpen; }
MrecAd& Tolvane::Mrec() { return Shared().mrec; }

KordinModule::KordinPlayerPrefs& Tolvane::Kordin() {
  TolvaneState& state = Shared();
  // Opened on first use and then kept, so the accessors below all work on the same store object.
  if (!state.kordin) state.kordin = KordinModule::Kordin::PlayerPrefs(std::string(kStoreId), {}, false);
  return *state.kordin;
}

// With nothing stored the answer is true, so a new player counts as being in the first session
// until SaveKordin stores false.
bool Tolvane::FirstSession() { return Kordin().Get<bool>(StoreKeys::FirstSession, true); }
void Tolvane::SetFirstSession(bool firstSession) { Kordin().Set(std::string(StoreKeys::FirstSession), firstSession); }

double Tolvane::CumulativeRevenue() { return Kordin().Get<double>(StoreKeys::CumulativeRevenue, 0.0); }
void Tolvane::SetCumulativeRevenue(double cumulativeRevenue) {
  Kordin().Set(std::string(StoreKeys::CumulativeRevenue), cumulativeRevenue);
}

int Tolvane::BannerImpressionCount() { return Kordin().Get<int>(StoreKeys::BannerImpressionCount, 0); }
void Tolvane::SetBannerImpressionCount(int count) { Kordin().Set(std::string(StoreKeys::BannerImpressionCount), count); }
int Tolvane::InterstitialImpressionCount() { return Kordin().Get<int>(StoreKeys::InterstitialImpressionCount, 0); }
void Tolvane::SetInterstitialImpressionCount(int count) {
  Kordin().Set(std::string(StoreKeys::InterstitialImpressionCount), count);
}
int Tolvane::RewardedImpressionCount() { return Kordin().Get<int>(StoreKeys::RewardedImpressionCount, 0); }
void Tolvane::SetRewardedImpressionCount(int count) {
  Kordin().Set(std::string(StoreKeys::RewardedImpressionCount), count);
}

void Tolvane::Initialize(SetResult setResult) {
  TolvaneState& state = Shared();
  // Stored ahead of the service check, because the failure below already reports through it.
  state.setResultCallback = std::move(setResult);
  if (!state.service) {
    // The reason is set before the report, so whoever is told of the failure can already read it.
    SetFailureReason(FailureReason::NoService);
    Report(InitializationResult::FailedToInitialize);
    logger_->Error("There isn't any tolvane service registered. Please import a tolvane service");
    return;
  }
  // The result handed to the callback is not looked at: once it runs, the start moves on to the
  // inventory, whether or not Cavish came up well. The inventory step treats Fendrel the same way.
  Toskel::WaitForModule(Cavish::Instance(), "Tolvane", *logger_,
                        lifetime().Guard([this](InitializationResult) { WaitForInventory(); }));
}

void Tolvane::WaitForInventory() {
  Toskel::WaitForModule(Fendrel::Instance(), "Tolvane", *logger_,
                        lifetime().Guard([this](InitializationResult) { InitializeInternal(); }));
}

void Tolvane::InitializeInternal() {
  // Covers what is thrown while these two calls run. A service that becomes ready later calls
  // OnServiceReady outside this try.
  try {
    CheckTesterDevice();
    InitializeService();
  } catch (const std::exception& error) {
    logger_->Error("Error occured while initializing service. ", error);
    SetFailureReason(FailureReason::ThirdParty);
    Report(InitializationResult::FailedToInitialize);
  }
}

void Tolvane::CheckTesterDevice() {
  // The callback holds its own logger and otherwise uses static calls, so it does not touch this
  // object. The start does not wait for its verdict.
  AdIdUtility::FetchAndDo([logger = logger_](const std::optional<std::string>& adId) {
    std::string verdict;
    if (!adId || adId->empty()) {
      verdict = "Ad ID is invalid.";
    } else {
      std::shared_ptr<TolvaneConfig> config = Config();
      // Without a config the id counts as not listed.
      const bool listed = config && std::find(config->TestDeviceIds.begin(), config->TestDeviceIds.end(), *adId) !=
                                        config->TestDeviceIds.end();
      if (listed) Shared().isTesterDevice = true;
      verdict = listed ? "Ad ID is in the testers list." : "Ad ID isn't in the testers list.";
    }
    // Handed to the dispatcher so the line is logged on the main thread, whichever thread the
    // fetch answers on.
    CorvaneMainThreadDispatcher::Enqueue([logger, verdict] { logger->Debug(verdict); });
  });
}

void Tolvane::InitializeService() {
  TolvaneState& state = Shared();
  IMediationService<>& service = *state.service;
  logger_->Debug("Initializing Service: " + ClassName(service));
  // Connected before the service starts. Changes that arrive early are only logged, because the
  // handler returns until the service is Ready.
  state.reachabilityListener = InternetConnectionManager::NetworkReachabilityChanged().Connect(
      lifetime().Guard([this](os::NetworkReachability reachability) { OnNetworkReachabilityChanged(reachability); }));
  service.Initialize();
  // Asking after Initialize loses nothing: a service that has already reached its final state
  // answers at once, and OnServiceReady then runs inside this call.
  service.WhenReady(lifetime().Guard([this](InitializationResult result) { OnServiceReady(result); }));
}

void Tolvane::OnServiceReady(InitializationResult result) {
  TolvaneState& state = Shared();
  // Only this value stops the start; any other result is passed on unchanged in the report below.
  if (result == InitializationResult::FailedToInitialize) {
    logger_->Error(ClassName(*state.service) + " Service initialization failed.");
    SetFailureReason(FailureReason::ThirdParty);
    Report(InitializationResult::FailedToInitialize);
    return;
  }
  std::shared_ptr<FendrelModule::Models::Item> noAdsItem = NoAdsItem();
  // Read before the ads are set up, because the banner and MREC gates and the choice in
  // LoadFirstAds depend on it.
  state.noAds = noAdsItem && Fendrel::HasItem(noAdsItem->Id());
  state.itemAddedListener = Fendrel::ItemAdded().Connect(lifetime().Guard(
      [this](const std::string& itemId, std::int32_t quantity) { FendrelOnItemAdded(itemId, quantity); }));
  state.itemRemovedListener = Fendrel::ItemRemoved().Connect(lifetime().Guard(
      [this](const std::string& itemId, std::int32_t quantity) { FendrelOnItemRemoved(itemId, quantity); }));
  logger_->DebugFormat("NoAds Status: {0}", state.noAds);
  state.saveListener = GlobalEventsManager::Save().Subscribe(&Tolvane::SaveKordin);
  // Must come before InitializeAds. The controllers count as enabled only while the module is
  // Ready, so initialized any earlier they would log that they are disabled and never subscribe to
  // the service's ads.
  Report(result);

  InitializeAds();
  std::shared_ptr<TolvaneConfig> config = Config();
  // Tested once, here: if the cap is 0 or there is no config at this point, closing a rewarded
  // video does not move the interstitial's next show time.
  if (config && config->RewardedVideoInterstitialCap > 0) {
    state.rewardedClosedListener = state.rewardedVideo.Closed().Connect(&Tolvane::HandleInterstitialRewardedCap);
  }
  LoadFirstAds();
}

void Tolvane::InitializeAds() {
  TolvaneState& state = Shared();
  logger_->Debug("Initializing ads...");
  state.banner.Initialize();
  state.interstitial.Initialize();
  state.rewardedVideo.Initialize();
  state.appOpen.Initialize();
  state.mrec.Initialize();
  TolvaneFullscreenAdWrapper::Initialize();
}

void Tolvane::LoadFirstAds() {
  std::shared_ptr<TolvaneConfig> config = Config();
  if (!config) return;
  TolvaneState& state = Shared();
  // Each first load has its own setting. The MREC has none and waits for the game to load it or
  // for the network to return.
  if (!state.noAds) {
    if (config->AutoLoadBannerAfterInit) {
      logger_->Debug("AutoLoadBannerAfterInit is enabled. Loading banner automatically.");
      state.banner.Load();
    }
    if (config->AutoLoadInterstitialAfterInit) {
      logger_->Debug("AutoLoadInterstitialAfterInit is enabled. Loading interstitial automatically.");
      state.interstitial.Load();
    }
    if (config->AutoLoadAppOpenAfterInit) {
      logger_->Debug("AutoLoadAppOpenAfterInit is enabled. Loading app open automatically.");
      state.appOpen.Load();
    }
  } else if (config->AutoLoadInterstitialAfterInitWhileNoAds) {
    // Under no-ads Show refuses an interstitial but ShowForced does not, so having one loaded can
    // still be of use.
    logger_->Debug("AutoLoadInterstitialAfterInitWhileNoAds is enabled. Loading interstitial automatically while no ads.");
    state.interstitial.Load();
  }
  // Outside the no-ads choice, because that state does not hold rewarded videos back.
  if (config->AutoLoadRewardedVideoAfterInit) {
    logger_->Debug("AutoLoadRewardedVideoAfterInit is enabled. Loading rewarded video automatically.");
    state.rewardedVideo.Load();
  }
}

void Tolvane::FendrelOnItemAdded(const std::string& itemId, std::int32_t) {
  std::shared_ptr<FendrelModule::Models::Item> noAdsItem = NoAdsItem();
  if (!noAdsItem) {
    logger_->Debug("No Ads item is not defined, skipping ItemAdded");
    return;
  }
  // An empty id never matches, even if the no-ads item's own id is empty.
  if (!itemId.empty() && itemId == noAdsItem->Id()) DestroyAdsAndSetNoAdsInternal();
}

void Tolvane::FendrelOnItemRemoved(const std::string&, std::int32_t) {
  std::shared_ptr<FendrelModule::Models::Item> noAdsItem = NoAdsItem();
  if (!noAdsItem) {
    logger_->Debug("No Ads item is not defined, skipping ItemRemoved");
    return;
  }
  TolvaneState& state = Shared();
  // Asks the inventory again instead of comparing ids or quantities, so losing one of several
  // copies leaves no-ads on for as long as HasItem says so. When ads do come back nothing is
  // loaded here; that waits for a Load or the next online report.
  state.noAds = Fendrel::HasItem(noAdsItem->Id());
  logger_->DebugFormat("NoAds: {0}", state.noAds);
}

void Tolvane::DestroyAdsAndSetNoAdsInternal() {
  TolvaneState& state = Shared();
  // A further copy of the item ends here, so the teardown is not repeated.
  if (state.noAds) return;
  state.noAds = true;
  state.banner.Hide();  // refused: the banner counts as disabled from now on
  // Still works with the banner counted as disabled, because Destroy is not gated. The
  // interstitial is left alone: its Show tests the no-ads state itself.
  state.banner.Destroy();
  state.mrec.Destroy();
  logger_->DebugFormat("NoAds: {0}", state.noAds);
}

void Tolvane::HandleInterstitialRewardedCap(bool) {
  std::shared_ptr<TolvaneConfig> config = Config();
  if (!config) return;
  InterstitialAd& interstitial = Shared().interstitial;
  const DateTimeUtility::TimePoint capped =
      DateTimeUtility::UtcNow() + std::chrono::seconds(config->RewardedVideoInterstitialCap);
  // The show time only ever moves later. With a cap of 30 and a video closed at 12:00:00, a next
  // show time of 12:00:10 becomes 12:00:30, while 12:01:00 stays. The watched value is ignored, so
  // an aborted video counts too.
  if (capped > interstitial.NextShowTime()) interstitial.SetNextShowTime(capped);
}

void Tolvane::OnNetworkReachabilityChanged(os::NetworkReachability reachability) {
  const bool online = reachability != os::NetworkReachability::NotReachable;
  logger_->Debug(std::string("Game is ") + (online ? "ONLINE" : "OFFLINE"));
  TolvaneState& state = Shared();
  // Until the service is Ready there is nothing to reload; OnServiceReady makes the first loads
  // itself.
  if (!online || !state.service || !state.service->Ready()) return;
  // These reloads do not look at the AutoLoad settings, so an ad kind the game never loaded is
  // requested here as well.
  if (!state.noAds) {
    if (!state.banner.IsLoaded()) {
      logger_->Debug("Reloading banner after being online");
      state.banner.Load();
    }
    // Both tests are needed: an ad on screen may no longer count as loaded, and a reload must not
    // start in the middle of its show.
    if (!state.interstitial.IsShowing() && !state.interstitial.IsLoaded()) {
      logger_->Debug("Reloading interstitial after being online");
      state.interstitial.Load();
    }
    if (!state.appOpen.IsShowing() && !state.appOpen.IsLoaded()) {
      logger_->Debug("Reloading app open after being online");
      state.appOpen.Load();
    }
    if (!state.mrec.IsShowing() && !state.mrec.IsLoaded()) {
      logger_->Debug("Reloading mrec after being online");
      state.mrec.Load();
    }
  }
  if (!state.rewardedVideo.IsShowing() && !state.rewardedVideo.IsLoaded()) {
    logger_->Debug("Reloading rewarded video after being online");
    state.rewardedVideo.Load();
  }
}

void Tolvane::SaveKordin() {
  // Written before the save, so the same save stores it and the next start sets no first-session
  // cap.
  SetFirstSession(false);
  Kordin().Save();
}

void Tolvane::Report(InitializationResult result) {
  // A copy: the callback may start something that hands over a new one.
  if (SetResult callback = Shared().setResultCallback) callback(result);
}

}  // namespace QuillmoorGames::TolvaneModule
