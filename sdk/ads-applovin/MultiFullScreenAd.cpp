/*
 * Serves one fullscreen format from a list of MAX units, with a kind row choosing the texts,
 * settings and unit type. Initialize relays the units' events and loads the first unit alone; its
 * answer or a timeout leads to ContinueAfterFirstAd, which asks every unit through Load. Show
 * ranks the units in SelectAdByRevenue, then passes the call to the winner. selectedAd_ carries
 * that choice to the data getters, while lastSwitchedAd_ and adSwitchDates_ carry it to the next
 * ranking, where Score makes a long-standing unit give way.
 */
#include "sdk/ads-applovin/MultiFullScreenAd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Time.h"
#include "sdk/ads/TolvaneConfig.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using Config = ApplovinMediationServiceConfig;
using Toskel::Managers::TimeoutManager;

// A span as "[-][d.]hh:mm:ss[.fffffff]".
std::string SpanText(std::chrono::system_clock::duration span) {
  // Counts in steps of 100 ns, so the fraction has seven digits. 93,784.5 seconds gives 1 day, 2
  // hours, 3 minutes, 4 seconds and 5,000,000 steps: "1.02:03:04.5000000".
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(span).count();
  const std::uint64_t magnitude = ticks < 0 ? static_cast<std::uint64_t>(-ticks) : static_cast<std::uint64_t>(ticks);
  const std::uint64_t fraction = magnitude % 10'000'000;
  const std::uint64_t seconds = magnitude / 10'000'000;
  const std::uint64_t days = seconds / 86400;
  char text[64];
  int length = std::snprintf(text, sizeof text, "%s", ticks < 0 ? "-" : "");
  if (days > 0) length += std::snprintf(text + length, sizeof text - length, "%llu.", static_cast<unsigned long long>(days));
  length += std::snprintf(text + length, sizeof text - length, "%02llu:%02llu:%02llu",
                          static_cast<unsigned long long>(seconds / 3600 % 24),
                          static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
  if (fraction > 0) std::snprintf(text + length, sizeof text - length, ".%07llu", static_cast<unsigned long long>(fraction));
  return text;
}

template <class Unit>
std::unique_ptr<UnitFullScreenAd> Make(std::string_view adUnitId) {
  return std::make_unique<Unit>(adUnitId);
}

}  // namespace

// The settings entries point to members, so a row holds no values and each use reads the current
// settings. currentUnit and eachUnit are filled with the unit's id, then its revenue, and must
// keep that order.
const MultiFullScreenKind kMultiInterstitial{
    .tag = "[MULTIINTERAD]",
    .timeoutContext = MultiInterstitialAd::FirstInterstitialTimeoutContext,
    .initializing = "Initialize interstitials",
    .firstAdTimeout = "First interstitial timeout. Continue...",
    .switchedTo = "Current interstitial switched to ",
    .currentUnit = "Current Interstitial ad unit is {0}, ecpm: {1}",
    .noCurrentUnit = "No current Interstitial!",
    .eachUnit = "Interstitial {0}, ecpm: {1}",
    .useFirstAdTimeout = &Config::UseFirstInterstitialTimeout,
    .firstAdTimeoutSeconds = &Config::FirstInterstitialTimeout,
    .forceSwitchEnabled = &Config::InterstitialForceSwitchEnabled,
    .forceSwitchInterval = &Config::InterstitialForceSwitchInterval,
    .autoLoadAfterClose = &TolvaneConfig::AutoLoadInterstitialAfterClose,
    .makeUnit = &Make<UnitInterstitialAd>,
    .rewarded = false,
};

const MultiFullScreenKind kMultiRewarded{
    .tag = "[MULTIREWARDEDAD]",
    .timeoutContext = MultiRewardedVideoAd::FirstRewardedVideoTimeoutContext,
    .initializing = "Initialize rewarded ads",
    .firstAdTimeout = "First rewarded video timeout. Continue...",
    .switchedTo = "Current rewarded video switched to ",
    .currentUnit = "Current Rewarded Video ad unit is {0}, ecpm: {1}",
    .noCurrentUnit = "No current Rewarded Video!",
    .eachUnit = "Rewarded Video {0}, ecpm: {1}",
    .useFirstAdTimeout = &Config::UseFirstRewardedVideoTimeout,
    .firstAdTimeoutSeconds = &Config::FirstRewardedVideoTimeout,
    .forceSwitchEnabled = &Config::RewardedVideoForceSwitchEnabled,
    .forceSwitchInterval = &Config::RewardedVideoForceSwitchInterval,
    .autoLoadAfterClose = &TolvaneConfig::AutoLoadRewardedVideoAfterClose,
    .makeUnit = &Make<UnitRewardedVideoAd>,
    .rewarded = true,
};

// List order matters: the first unit is selected until a show ranks them, and the earlier unit
// wins a tie. The units are held by pointer and the list does not change after this, so
// selectedAd_ and firstAd_ stay valid. The kind is kept by reference and must outlive the object.
MultiFullScreenAd::MultiFullScreenAd(const MultiFullScreenKind& kind, const std::vector<std::string>& adUnitIds)
    : kind_(kind) {
  adList_.reserve(adUnitIds.size());
  for (const std::string& id : adUnitIds) adList_.push_back(kind.makeUnit(id));
  if (!adList_.empty()) selectedAd_ = adList_.front().get();
}

bool MultiFullScreenAd::Enabled() const {
  for (const auto& unit : adList_) {
    if (unit->Enabled()) return true;
  }
  return false;
}

// The loaded unit need not be the selected one; Show ranks before it shows and so finds it.
bool MultiFullScreenAd::IsLoaded() const {
  for (const auto& unit : adList_) {
    if (unit->IsLoaded()) return true;
  }
  return false;
}

bool MultiFullScreenAd::IsLoading() const {
  for (const auto& unit : adList_) {
    if (unit->IsLoading()) return true;
  }
  return false;
}

bool MultiFullScreenAd::IsShowing() const {
  for (const auto& unit : adList_) {
    if (unit->IsShowing()) return true;
  }
  return false;
}

std::shared_ptr<AdDTO> MultiFullScreenAd::Data() const { return selectedAd_ ? selectedAd_->Data() : nullptr; }
std::shared_ptr<AdRevenueDTO> MultiFullScreenAd::RevenueData() const {
  return selectedAd_ ? selectedAd_->RevenueData() : nullptr;
}
std::shared_ptr<AdErrorDTO> MultiFullScreenAd::ErrorData() const {
  return selectedAd_ ? selectedAd_->ErrorData() : nullptr;
}

std::string MultiFullScreenAd::ToString() const { return selectedAd_ ? selectedAd_->ToString() : std::string(); }

std::string MultiFullScreenAd::Line(std::string_view text) const { return TaggedLine(kind_.tag, text); }

void MultiFullScreenAd::Log(std::string_view text) const {
  Utilities::ILog& log = ApplovinMediationService::Instance().Logger();
  if (log.IsDebugEnabled()) log.Debug(Line(text));
}

void MultiFullScreenAd::Initialize() {
  if (init_) {
    Log("Attempt to initialize already initialized ad instance");
    return;
  }
  init_ = true;
  Log(kind_.initializing);
  for (const auto& unit : adList_) {
    if (kind_.rewarded || !unit->Initialized()) unit->Initialize();
    RegisterEvents(*unit);
  }
  // The two forms can differ only after a Show that came before Initialize, which may have moved
  // selectedAd_ off the first unit.
  firstAd_ = kind_.rewarded ? (adList_.empty() ? nullptr : adList_.front().get()) : selectedAd_;
  if (!firstAd_) return;
  // Connected after the relays, so on the same event the relay runs first.
  firstLoaded_ = firstAd_->Loaded().Connect([this] { ContinueAfterFirstAd(); });
  firstFailedToLoad_ = firstAd_->FailedToLoad().Connect([this] { ContinueAfterFirstAd(); });
  if (!kind_.rewarded) Log("Load request to " + firstAd_->AdUnitId() + " as first ad!");
  // Goes straight to the unit without asking holdBack_, so BlockLoad on this object does not stop
  // the first ad; the load of all units that follows does respect the hold.
  firstAd_->Load();
  const Config& settings = ApplovinMediationService::ConfigOrDefaults();
  if ((settings.*kind_.useFirstAdTimeout)()) {
    if (TimeoutManager* timeouts = TimeoutManager::Instance()) {
      timeouts->CreateContext(kind_.timeoutContext, (settings.*kind_.firstAdTimeoutSeconds)());
      firstAdTimeout_ = timeouts->StartListeningForTimeout(kind_.timeoutContext, [this] { FirstAdTimeout(); });
    }
  }
}

void MultiFullScreenAd::FirstAdTimeout() {
  Log(kind_.firstAdTimeout);
  ContinueAfterFirstAd();
}

// Reached from the first unit's answer or the timeout. All three connections are cut here, or each
// later load of the first unit would ask every unit to load again. While loads are held, the
// request is noted and the phase is over all the same.
void MultiFullScreenAd::ContinueAfterFirstAd() {
  Log("Continue after first ad...");
  if (!firstAd_) return;
  firstLoaded_.Disconnect();
  firstFailedToLoad_.Disconnect();
  firstAdTimeout_.Disconnect();
  Load();
}

void MultiFullScreenAd::Load() {
  if (holdBack_.NoteWhileHeld()) {
    if (!kind_.rewarded) Log("Loading is blocked, will load once unblocked");
    return;
  }
  for (const auto& unit : adList_) {
    if (!kind_.rewarded) Log("Load request made to " + unit->AdUnitId());
    unit->Load();
  }
}

// With nothing loaded, the call still goes to the unit with the highest score; no unit is selected
// only when the list is empty.
void MultiFullScreenAd::Show(std::optional<std::string> adTag) {
  SelectAdByRevenue();
  if (!selectedAd_) return;
  if (!kind_.rewarded && ApplovinMediationService::Instance().Logger().IsDebugEnabled()) {
    Log("Show request made to " + selectedAd_->AdUnitId());
  }
  selectedAd_->Show(std::move(adTag));
}

void MultiFullScreenAd::BlockLoad() {
  holdBack_.Hold();
  if (!kind_.rewarded) Log("Block loading");
}

void MultiFullScreenAd::UnblockLoad() {
  // Release ends the hold before Load is called, so that call is not noted again. Three loads
  // asked for while held come out as one.
  const bool requested = holdBack_.Release();
  if (!kind_.rewarded) Log("Unblock loading");
  if (!requested) return;
  if (!kind_.rewarded) Log("Load was requested while blocked, loading now...");
  Load();
}

void MultiFullScreenAd::SelectAdByRevenue() {
  Utilities::ILog& log = ApplovinMediationService::Instance().Logger();
  const bool debug = log.IsDebugEnabled();
  if (debug) LogAds();
  if (adList_.empty()) {
    Log("Empty selection, skip");
    return;
  }
  const LocalTime now = engine::DeviceTime::LocalNow();
  const Config& settings = ApplovinMediationService::ConfigOrDefaults();
  Penalty penalty;
  if ((settings.*kind_.forceSwitchEnabled)()) penalty.intervalSeconds = (settings.*kind_.forceSwitchInterval)();
  // The pointer may lead into lastSwitchedAd_, so scoring must be finished before that is assigned
  // below.
  penalty.adUnitId = kind_.rewarded ? (selectedAd_ ? &selectedAd_->AdUnitId() : nullptr)
                                    : (lastSwitchedAd_ ? &*lastSwitchedAd_ : nullptr);
  // Units that hold a loaded ad rank; every unit only when none does, so an empty unit never
  // wins over a loaded one.
  bool anyLoaded = false;
  std::vector<bool> loaded(adList_.size());
  for (std::size_t i = 0; i < adList_.size(); ++i) anyLoaded |= loaded[i] = adList_[i]->IsLoaded();
  UnitFullScreenAd* winner = nullptr;
  double best = 0;
  for (std::size_t i = 0; i < adList_.size(); ++i) {
    const double score = Score(*adList_[i], now, penalty, debug);
    if (anyLoaded && !loaded[i]) continue;
    // The test for no winner yet is needed because a penalised score can lie below the starting 0.
    // The strict comparison leaves a tie with the earlier unit.
    if (!winner || score > best) {
      winner = adList_[i].get();
      best = score;
    }
  }
  const std::string& id = winner->AdUnitId();
  // An unset lastSwitchedAd_ differs from any id, so the first ranking records a date. When the
  // same unit wins again its date stays, so its time as current goes on growing across shows until
  // another unit wins.
  if (lastSwitchedAd_ != id) {
    lastSwitchedAd_ = id;
    adSwitchDates_[id] = now;
    if (debug) {
      log.DebugFormat(Line("{0} switched to at: {1}"), id, Toskel::Utilities::DateTimeUtility::InvariantGeneralText(now));
    }
  }
  selectedAd_ = winner;
  if (debug) Log(std::string(kind_.switchedTo) + "\"" + id + "\"");
}

// With an interval of 30, a current unit at 0.05 keeps that score 20 seconds in and beats one at
// 0.01. At 40 seconds its score is 0.05 - 40 = -39.95 and the other wins. If it is the sole loaded
// unit, it wins even so.
double MultiFullScreenAd::Score(const UnitFullScreenAd& unit, LocalTime now, const Penalty& penalty, bool debug) const {
  const double revenue = unit.Revenue();
  const auto switched = adSwitchDates_.find(unit.AdUnitId());
  // A unit never switched to counts as zero seconds. If the device clock was set back, the span
  // can be negative; it then stays under a positive interval and brings no penalty.
  const auto elapsed = switched == adSwitchDates_.end() ? LocalTime::duration::zero() : now - switched->second;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  double score = revenue;
  if (penalty.intervalSeconds && penalty.adUnitId && *penalty.adUnitId == unit.AdUnitId() &&
      seconds >= *penalty.intervalSeconds) {
    score = revenue - seconds;  // seconds off dollars: past the interval the unit gives way
  }
  if (debug) {
    ApplovinMediationService::Instance().Logger().DebugFormat(Line("{0} - rev: {1} - time passed: {2} - score: {3}"),
                                                              unit.AdUnitId(), revenue, SpanText(elapsed), score);
  }
  return score;
}

void MultiFullScreenAd::LogAds() const {
  Utilities::ILog& log = ApplovinMediationService::Instance().Logger();
  if (selectedAd_) {
    log.DebugFormat(Line(kind_.currentUnit), selectedAd_->AdUnitId(), selectedAd_->Revenue());
  } else {
    Log(kind_.noCurrentUnit);
  }
  for (const auto& unit : adList_) log.DebugFormat(Line(kind_.eachUnit), unit->AdUnitId(), unit->Revenue());
}

// The connections are filed under the unit's address and added to those already there, so
// registering a unit twice would relay each event twice. relays_ is declared after adList_ and so
// is destroyed first, cutting the connections while the units still exist.
void MultiFullScreenAd::RegisterEvents(IApplovinFullScreenUnitAd& unit) {
  std::vector<engine::ScopedConnection>& relays = relays_[&unit];
  relays.emplace_back(unit.FailedToLoad().Connect([this] {
    Log("OnFailedToLoad");
    failedToLoad_.Emit();
  }));
  relays.emplace_back(unit.Loaded().Connect([this] {
    Log("OnLoaded");
    loaded_.Emit();
  }));
  relays.emplace_back(unit.LoadedStatusChanged().Connect([this] {
    Log("OnLoadedStatusChanged");
    loadedStatusChanged_.Emit();
  }));
  relays.emplace_back(unit.Shown().Connect([this](std::shared_ptr<AdDTO>) {
    Log("OnShown");
    shown_.Emit(Data());
  }));
  relays.emplace_back(unit.Clicked().Connect([this] {
    Log("OnClicked");
    clicked_.Emit();
  }));
  relays.emplace_back(unit.FailedToShow().Connect([this] {
    Log("OnFailedToShow");
    failedToShow_.Emit();
  }));
  relays.emplace_back(unit.Closed().Connect([this](bool value) { OnClosed(value); }));
  // This record may belong to a unit that is not selected, so listeners should take it from the
  // event and not from Data().
  relays.emplace_back(unit.AdDataObtained().Connect([this](std::shared_ptr<AdDTO> record) {
    Log("OnAdDataObtained");
    adDataObtained_.Emit(std::move(record));
  }));
  relays.emplace_back(
      unit.RevenueDataObtained().Connect([this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdRevenueDTO> revenue) {
        Log("OnRevenueDataObtained");
        revenueDataObtained_.Emit(std::move(record), std::move(revenue));
      }));
  relays.emplace_back(
      unit.ErrorDataObtained().Connect([this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdErrorDTO> error) {
        Log("OnErrorDataObtained");
        errorDataObtained_.Emit(std::move(record), std::move(error));
      }));
}

void MultiFullScreenAd::UnregisterEvents(IApplovinFullScreenUnitAd& unit) { relays_.erase(&unit); }

void MultiFullScreenAd::OnClosed(bool value) {
  Log("OnClosed");
  // The reload comes first: the Closed listeners read the new load's record.
  const std::shared_ptr<TolvaneConfig> ads = Tolvane::Config();
  // Without a settings object there is no reload, but Closed is still raised. The reload goes
  // through Load, so a hold turns it into a noted request.
  if (ads && (*ads).*kind_.autoLoadAfterClose) Load();
  closed_.Emit(value);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
