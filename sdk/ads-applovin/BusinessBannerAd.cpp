/*
 * Puts a fast unit, a default unit and a multi-unit banner behind one facade: Show, Hide and the
 * state reads go to current_, while relays_ raises registered banners' events as the facade's own.
 * The first Load with the fast unit current opens a phase that holds back the other ad formats,
 * and the fast unit's first show, the timeout or Destroy closes it. After a show or a timeout, the
 * multi banner takes over at once, or the default unit does so when it has loaded. Initialize
 * belongs before Load, since it connects the first relays.
 */
#include "sdk/ads-applovin/BusinessBannerAd.h"

#include <utility>

#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/MultipleBannerAd.h"
#include "sdk/ads-applovin/UnitBannerAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using Toskel::Managers::TimeoutManager;

const ApplovinMediationServiceConfig& Settings() { return ApplovinMediationService::ConfigOrDefaults(); }

bool AutoShowBannerAfterLoad() {
  // With no config set, banners do not show by themselves after a load.
  const std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  return config && config->AutoShowBannerAfterLoad;
}

// The service's other ads that can hold back their loads (the app-open ad cannot).
std::vector<IApplovinAd*> OtherFormats() {
  ApplovinMediationService& service = ApplovinMediationService::Instance();
  std::vector<IApplovinAd*> ads;
  for (IAd* ad : {static_cast<IAd*>(service.Interstitial()), static_cast<IAd*>(service.RewardedVideo()),
                  static_cast<IAd*>(service.AppOpen()), static_cast<IAd*>(service.Mrec())}) {
    // The cast gives null both for an empty slot and for an ad that cannot hold its loads, so one
    // test skips both.
    if (auto* blockable = dynamic_cast<IApplovinAd*>(ad)) ads.push_back(blockable);
  }
  return ads;
}

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// The two units are held by plain pointer and not deleted here; only the multi banner is owned.
// Members initialize in declaration order, so both unit pointers are set before multiBanner_ takes
// them.
BusinessBannerAd::BusinessBannerAd()
    : defaultBanner_(&UnitBannerAd::New(Settings().BannerID())),
      fastBanner_(&UnitBannerAd::New(Settings().FastBannerId())),
      multiBanner_(std::make_unique<MultipleBannerAd>(Settings().BannerAdUnitIds(),
                                                      std::vector<UnitBannerAd*>{fastBanner_, defaultBanner_})),
      logger_(Utilities::LogManager::GetLogger(ApplovinMediationService::kLoggerName)) {
  if (Settings().UseFastBanner()) {
    current_ = fastBanner_;
    logger_->Debug("[BANNERBUSINESS] Set FAST BANNER as current banner");
  } else {
    current_ = defaultBanner_;
    logger_->Debug("[BANNERBUSINESS] Set DEFAULT BANNER as current banner");
  }
}

BusinessBannerAd::~BusinessBannerAd() = default;

// Compares addresses, so when the fast and default pointers name one unit both read True: "(fast:
// True, multi: False, default: True)".
std::string BusinessBannerAd::CurrentFlags() const {
  return std::string("(fast: ") + TrueOrFalse(current_ == fastBanner_) +
         ", multi: " + TrueOrFalse(current_ == multiBanner_.get()) +
         ", default: " + TrueOrFalse(current_ == defaultBanner_) + ")";
}

bool BusinessBannerAd::IsDestroyed() const { return current_->IsDestroyed(); }
bool BusinessBannerAd::Enabled() const { return current_->Enabled(); }
bool BusinessBannerAd::IsLoaded() const { return current_->IsLoaded(); }
bool BusinessBannerAd::IsLoading() const { return current_->IsLoading(); }
bool BusinessBannerAd::IsShowing() const { return current_->IsShowing(); }
std::shared_ptr<AdDTO> BusinessBannerAd::Data() const { return current_->Data(); }
std::shared_ptr<AdRevenueDTO> BusinessBannerAd::RevenueData() const { return current_->RevenueData(); }
std::shared_ptr<AdErrorDTO> BusinessBannerAd::ErrorData() const { return current_->ErrorData(); }

// Keyed by the banner's address: registering a banner again replaces its connections, so its
// events are not raised twice.
void BusinessBannerAd::RegisterEvents(IAdPartialScreen& banner) { relays_[&banner] = RelayFrom(banner); }
void BusinessBannerAd::UnregisterEvents(IAdPartialScreen& banner) { relays_.erase(&banner); }

// Sets up the current banner only. The multi banner or the default unit is initialized later, when
// the fast phase ends and needs it.
void BusinessBannerAd::Initialize() {
  logger_->Debug("[BANNERBUSINESS] Initialize all banners");
  current_->Initialize();
  RegisterEvents(*current_);
  logger_->Debug("[BANNERBUSINESS] Registered events to current banner");
}

void BusinessBannerAd::Load() {
  // Tested before anything else, so a request made while blocked is noted whatever the banner's
  // state. Several requests leave one flag and lead to one load.
  if (blockLoad_) {
    loadRequested_ = true;
    return;
  }
  if (current_->IsLoading() || current_->IsLoaded()) return;
  if (current_ != fastBanner_) {
    logger_->Debug("[BANNERBUSINESS] Load request made! Current banner is not fast banner");
    current_->Load();
    return;
  }
  switch (phase_) {
    case Phase::NotEntered:
      EnterFastBannerPhase();
      break;
    case Phase::Open:
      // A retry of a failed fast banner: the phase is listening and holding the others already.
      logger_->Debug("[BANNERBUSINESS] Load request made! Fast banner phase still open, loading fast banner again");
      fastBanner_->Load();
      break;
    // The fast unit can still be current here, for instance while the default unit is loading or
    // when both are one unit.
    case Phase::Done:
      logger_->Debug("[BANNERBUSINESS] Load request made! Current banner is fast banner, its phase is over");
      fastBanner_->Load();
      break;
  }
}

void BusinessBannerAd::EnterFastBannerPhase() {
  // Set before the load starts, so a Load call that comes back in meanwhile takes the Open branch
  // and does not enter the phase twice.
  phase_ = Phase::Open;
  logger_->Debug(
      "[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking loading of other ad types");
  fastBannerShown_ = fastBanner_->Shown().Connect([this](std::shared_ptr<AdDTO>) { OnFastBannerShown(); });
  fastBanner_->Load();
  // The list is kept so that the end of the phase releases exactly the ads held here, without
  // asking the service again.
  blockedAds_ = OtherFormats();
  for (IApplovinAd* ad : blockedAds_) ad->BlockLoad();
  const float timeout = Settings().FastBannerTimeout();
  // With a timeout of 0 or less, or no TimeoutManager, nothing is scheduled: the other formats
  // then wait for the fast banner's show or for Destroy.
  if (timeout > 0) {
    if (TimeoutManager* timeouts = TimeoutManager::Instance()) {
      timeouts->CreateContext(FastBannerTimeoutContext, timeout);
      fastBannerTimeout_ = timeouts->StartListeningForTimeout(FastBannerTimeoutContext, [this] { OnFastBannerTimeout(); });
    }
  }
}

void BusinessBannerAd::OnFastBannerShown() { OnContinueAfterFastBanner(); }

void BusinessBannerAd::OnFastBannerTimeout() {
  logger_->Debug("[BANNERBUSINESS] Fast banner timeout! Continue normally");
  OnContinueAfterFastBanner();
}

// Releasing an ad can start its noted load at once, so the phase is marked Done and both triggers
// are disconnected first. The exchange empties blockedAds_ before the loop, which keeps each hold
// matched by one release.
void BusinessBannerAd::EndFastBannerPhase() {
  phase_ = Phase::Done;
  fastBannerShown_.Disconnect();
  fastBannerTimeout_.Disconnect();
  for (IApplovinAd* ad : std::exchange(blockedAds_, {})) ad->UnblockLoad();
}

void BusinessBannerAd::OnContinueAfterFastBanner() {
  // Shown and the timeout may both come; the phase ends at the first.
  if (phase_ != Phase::Open) return;
  EndFastBannerPhase();
  logger_->Debug("[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types");
  const ApplovinMediationServiceConfig& settings = Settings();
  if (settings.UseExtraBannerFeatures() && settings.UseFastBanner()) {
    // Has to run before current_ changes, because it is the old banner's relays that are dropped.
    UnregisterEvents(*current_);
    logger_->Debug("[BANNERBUSINESS] Unregister current banner " + CurrentFlags());
    current_ = multiBanner_.get();
    logger_->Debug("[BANNERBUSINESS] Switch to mutli banner");
    RegisterEvents(*multiBanner_);
    logger_->Debug("[BANNERBUSINESS] Register multi banner");
    multiBanner_->Initialize();
    logger_->Debug("[BANNERBUSINESS] Initialize multi banner");
    if (multiBanner_->IsLoaded() && AutoShowBannerAfterLoad()) {
      multiBanner_->Show(adTag_);
    } else {
      // Whether the fast banner is showing is asked when the multi banner loads, not now, so a
      // Hide or Show in between still counts.
      adObjectBeforeMultiBannerIsSetAsCurrent_ = fastBanner_;
      multiBannerLoaded_ = multiBanner_->Loaded().Connect([this] { MultiBannerOnLoadedAfterFastBanner(); });
    }
    multiBanner_->Load();
    logger_->Debug("[BANNERBUSINESS] Multi banner load request.");
    return;
  }
  // With one unit for both roles there is nothing to switch to. Going on would later dispose of
  // the very unit that is about to become current.
  if (fastBanner_ == defaultBanner_) return;
  // From here until the swap the default unit's events are relayed as well, while the state reads
  // still answer for the fast unit.
  RegisterEvents(*defaultBanner_);
  logger_->Debug("[BANNERBUSINESS] Register default banner");
  defaultBanner_->Initialize();
  logger_->Debug("[BANNERBUSINESS] Initialize default banner");
  defaultBannerLoaded_ = defaultBanner_->Loaded().Connect([this] { DefaultBannerOnLoadedAfterFastBanner(); });
  defaultBanner_->Load();
  logger_->Debug("[BANNERBUSINESS] Default banner load request.");
}

void BusinessBannerAd::MultiBannerOnLoadedAfterFastBanner() {
  // Makes the handler run once; later loads of the multi banner do not show it from here.
  multiBannerLoaded_.Disconnect();
  const bool fastWasShowing =
      adObjectBeforeMultiBannerIsSetAsCurrent_ && adObjectBeforeMultiBannerIsSetAsCurrent_->IsShowing();
  if (!fastWasShowing && !AutoShowBannerAfterLoad()) return;
  // Uses the tag of the latest Show call: after Show("Menu") on the fast banner, the multi banner
  // also shows with "Menu".
  current_->Show(adTag_);
  logger_->Debug("[BANNERBUSINESS] Show current banner " + CurrentFlags());
  adObjectBeforeMultiBannerIsSetAsCurrent_ = nullptr;
}

void BusinessBannerAd::DefaultBannerOnLoadedAfterFastBanner() {
  defaultBannerLoaded_.Disconnect();
  // The relays go first, so events the fast unit raises while it is hidden and disposed of do not
  // reach the facade's listeners.
  UnregisterEvents(*current_);
  logger_->Debug("[BANNERBUSINESS] Unregister current banner " + CurrentFlags());
  // Read before Hide, since the answer decides at the end whether the default unit is shown or
  // waits for a Show call.
  const bool wasShowing = current_->IsShowing();
  if (wasShowing) current_->Hide();
  fastBanner_->Dispose();
  logger_->Debug("[BANNERBUSINESS] Dispose current banner " + CurrentFlags());
  current_ = defaultBanner_;
  logger_->Debug("[BANNERBUSINESS] Switch to default banner");
  if (!wasShowing) return;
  current_->Show(std::nullopt);
  logger_->Debug("[BANNERBUSINESS] Show current banner " + CurrentFlags());
}

void BusinessBannerAd::Show(std::optional<std::string> adTag) {
  logger_->Debug("[BANNERBUSINESS] Request to show current banner with tag " + adTag.value_or(std::string()));
  // Stored before the move below, and replaced on each call: a Show without a tag clears the
  // earlier one.
  adTag_ = adTag;
  current_->Show(std::move(adTag));
}

void BusinessBannerAd::Hide() {
  logger_->Debug("[BANNERBUSINESS] Request to hide current banner");
  current_->Hide();
}

void BusinessBannerAd::Destroy() {
  // A purchase of no ads destroys the banner: an open phase closes without switching to, loading
  // or showing another banner, and the other formats load again.
  if (phase_ == Phase::Open) EndFastBannerPhase();
  // A load already under way may still finish; without these handlers it can neither switch nor
  // show a banner.
  multiBannerLoaded_.Disconnect();
  defaultBannerLoaded_.Disconnect();
  fastBanner_->Destroy();
  defaultBanner_->Destroy();
  multiBanner_->Destroy();
  // Dropped after the Destroy calls, so events raised by those calls are still relayed. Erasing a
  // banner that was not registered does nothing.
  UnregisterEvents(*fastBanner_);
  UnregisterEvents(*multiBanner_);
  UnregisterEvents(*defaultBanner_);
}

// Holds back only calls to Load on this facade. Shows go through, and so do the loads started when
// the fast phase ends, which call the banners directly.
void BusinessBannerAd::BlockLoad() {
  blockLoad_ = true;
  logger_->Debug("[BANNERBUSINESS] Loading is blocked! Any load request will be carried out when unblocked");
}

void BusinessBannerAd::UnblockLoad() {
  blockLoad_ = false;
  logger_->Debug("[BANNERBUSINESS] Loading is no longer blocked!");
  if (!loadRequested_) return;
  logger_->Debug("[BANNERBUSINESS] Load was requested while blocked, load now...");
  // Both flags are cleared before Load: a set blockLoad_ would only note the request again. Block,
  // Load, Load, Unblock thus ends in one load.
  loadRequested_ = false;
  Load();
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
