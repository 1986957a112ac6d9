/*
 * Gives the interstitial and rewarded formats one facade each over a serving object chosen in the
 * constructor. Serve stores that object in current_ and connects its events; from then on calls
 * and state reads go through the pointer, and events come back through relays_. Loads pass the
 * holdBack_ gate first, which notes a request while held and lets UnblockLoad carry it out.
 */
#include "sdk/ads-applovin/BusinessFullScreenAd.h"

#include "sdk/ads-applovin/ApplovinMediationService.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

Utilities::ILog& Logger() { return ApplovinMediationService::Instance().Logger(); }

}  // namespace

// Only a view of the tag is stored, so its text must outlive the object; both subclasses pass
// string literals.
BusinessFullScreenAd::BusinessFullScreenAd(std::string_view tag, bool logLoadRelays)
    : tag_(tag), logLoadRelays_(logLoadRelays) {}

void BusinessFullScreenAd::Log(std::string_view text) const { Logger().Debug(TaggedLine(tag_, text)); }

// Every constructor path has to end here, because the state reads use current_ without a null
// check. It is meant to run once per object: relays are only added, so a second call would leave
// the first object's connected.
void BusinessFullScreenAd::Serve(IAdFullScreen& current) {
  current_ = &current;
  relays_.emplace_back(current.FailedToLoad().Connect([this] {
    // Logged before the event is raised, so the line precedes whatever the listeners do in
    // response.
    if (logLoadRelays_) Log("OnFailedToLoad");
    failedToLoad_.Emit();
  }));
  relays_.emplace_back(current.Loaded().Connect([this] {
    if (logLoadRelays_) Log("OnLoaded");
    loaded_.Emit();
  }));
  relays_.emplace_back(current.LoadedStatusChanged().Connect([this] { loadedStatusChanged_.Emit(); }));
  // The record passed with the event is ignored; Data is read at the moment of the relay.
  relays_.emplace_back(current.Shown().Connect([this](std::shared_ptr<AdDTO>) { shown_.Emit(Data()); }));
  relays_.emplace_back(current.Clicked().Connect([this] { clicked_.Emit(); }));
  relays_.emplace_back(current.FailedToShow().Connect([this] { failedToShow_.Emit(); }));
  relays_.emplace_back(current.Closed().Connect([this](bool value) { closed_.Emit(value); }));
  relays_.emplace_back(
      current.AdDataObtained().Connect([this](std::shared_ptr<AdDTO> record) { adDataObtained_.Emit(std::move(record)); }));
  relays_.emplace_back(
      current.RevenueDataObtained().Connect([this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdRevenueDTO> revenue) {
        revenueDataObtained_.Emit(std::move(record), std::move(revenue));
      }));
  relays_.emplace_back(
      current.ErrorDataObtained().Connect([this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdErrorDTO> error) {
        errorDataObtained_.Emit(std::move(record), std::move(error));
      }));
}

// --- Interstitial -------------------------------------------------------------------------------

BusinessInterstitialAd::BusinessInterstitialAd() : BusinessFullScreenAd("[INTERBUSINESS]", /*logLoadRelays*/ true) {
  const ApplovinMediationServiceConfig& settings = ApplovinMediationService::ConfigOrDefaults();
  if (settings.UseInterstitialRevenueOptimization()) {
    Log("Select multi ad");
    ad_ = std::make_unique<MultiInterstitialAd>(settings.InterstitialAdUnitIds());
  } else {
    Log("Select default ad");
    ad_ = std::make_unique<UnitInterstitialAd>(settings.InterstitialID());
  }
  // Comes after ad_ is filled, as Serve connects to the object at once. ad_ keeps ownership and
  // current_ only points to it.
  Serve(*ad_);
}

void BusinessInterstitialAd::Initialize() {
  Log("Initialize current");
  current_->Initialize();
}

void BusinessInterstitialAd::Load() {
  if (holdBack_.NoteWhileHeld()) {
    Log("Load is blocked, will load once unblocked...");
    return;
  }
  Log("Load current");
  current_->Load();
}

// Does not consult holdBack_, so an ad that is already loaded can be shown while loads are held.
void BusinessInterstitialAd::Show(std::optional<std::string> adTag) {
  Log("Show current");
  current_->Show(std::move(adTag));
}

void BusinessInterstitialAd::BlockLoad() {
  Log("Block loading");
  holdBack_.Hold();
}

void BusinessInterstitialAd::UnblockLoad() {
  // The hold is released before Load is called, or Load would only note the request again. Block,
  // Load, Load, Unblock gives one load; Block, Unblock gives none.
  const bool requested = holdBack_.Release();
  Log("Unblock loading");
  if (!requested) return;
  Log("Load was requested while blocked, will load now...");
  Load();
}

// --- Rewarded video -----------------------------------------------------------------------------

BusinessRewardedVideoAd::BusinessRewardedVideoAd()
    : BusinessFullScreenAd("[REWARDEDBUSINESS]", /*logLoadRelays*/ false) {
  const ApplovinMediationServiceConfig& settings = ApplovinMediationService::ConfigOrDefaults();
  multiAd_ = std::make_unique<MultiRewardedVideoAd>(settings.RewardedVideoAdUnitIds());
  defaultAd_ = std::make_unique<UnitRewardedVideoAd>(settings.RewardedVideoID());
  if (settings.UseRewardedVideoRevenueOptimization()) {
    Serve(*multiAd_);
  } else {
    Serve(*defaultAd_);
  }
}

std::string BusinessRewardedVideoAd::CurrentText() const {
  // Any pointer other than the multi ad's is taken for the default ad, which holds because the
  // constructor serves one of these two.
  return current_ == multiAd_.get() ? multiAd_->ToString() : defaultAd_->ToString();
}

void BusinessRewardedVideoAd::Initialize() {
  Logger().DebugFormat(std::string(tag_) + " Init request for ad {0}", CurrentText());
  current_->Initialize();
}

void BusinessRewardedVideoAd::Load() {
  // A held request returns before the log line, so "Load request" appears only for loads that are
  // passed on.
  if (holdBack_.NoteWhileHeld()) return;
  Logger().DebugFormat(std::string(tag_) + " Load request for ad {0}", CurrentText());
  current_->Load();
}

void BusinessRewardedVideoAd::Show(std::optional<std::string> adTag) {
  Logger().DebugFormat(std::string(tag_) + " Show request for ad {0}", CurrentText());
  current_->Show(std::move(adTag));
}

void BusinessRewardedVideoAd::BlockLoad() {
  holdBack_.Hold();
  Log("Loading is blocked! Any load request will be carried out when unblocked");
}

void BusinessRewardedVideoAd::UnblockLoad() {
  // The result is kept because the noted request is handed over with the release, while the log
  // line is written either way.
  const bool requested = holdBack_.Release();
  Log("Loading is no longer blocked!");
  if (!requested) return;
  Log("Load was requested while blocked, load now...");
  Load();
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
