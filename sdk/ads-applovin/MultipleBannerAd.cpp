/*
 * Shows one banner out of several MAX units and keeps choosing which. Initialize sets up the
 * units, relays their events and starts a routine that calls SelectAdByRevenue after an initial
 * delay and then at each poll interval. That method moves selectedBanner_ to the loaded unit with
 * the highest revenue, or away from one shown too long, and swaps the views if the old one was
 * showing. lastShownDate_ and currentAdTag_ link Show to these switches: the first times them, the
 * second lets the next banner keep the tag.
 */
#include "sdk/ads-applovin/MultipleBannerAd.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Time.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/UnitBannerAd.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/CoroutineManager.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

const ApplovinMediationServiceConfig& Settings() { return ApplovinMediationService::ConfigOrDefaults(); }

}  // namespace

MultipleBannerAd::MultipleBannerAd(const std::vector<std::string>& adUnitIds,
                                   const std::vector<UnitBannerAd*>& existingBanners)
    : logger_(Utilities::LogManager::GetLogger(ApplovinMediationService::kLoggerName)) {
  const TimePoint now = engine::DeviceTime::LocalNow();
  // The list keeps pointers to units that New hands out by reference, and nothing here deletes
  // them. The dates start now, so a unit never shown still has an age to compare.
  for (const std::string& id : TrimmedUniqueIds(adUnitIds)) {
    UnitBannerAd& unit = UnitBannerAd::New(id);
    bannerList_.push_back(&unit);
    lastShownDate_[unit.AdUnitId()] = now;
  }
  // The first banner already on screen is taken as the selected one, so a later switch hides it
  // before the new one shows.
  for (UnitBannerAd* existing : existingBanners) {
    if (existing && existing->IsShowing()) {
      selectedBanner_ = existing;
      break;
    }
  }
  if (!selectedBanner_ && !bannerList_.empty()) selectedBanner_ = bannerList_.front();
}

MultipleBannerAd::~MultipleBannerAd() = default;

// The getters speak for the selected banner alone: IsLoaded() can be false while another unit
// holds an ad. Without a selection they return the given fallback.
template <class Value, class Getter>
Value MultipleBannerAd::FromSelected(Getter getter, Value none) const {
  return selectedBanner_ ? ((*selectedBanner_).*getter)() : none;
}

bool MultipleBannerAd::IsDestroyed() const { return FromSelected(&UnitBannerAd::IsDestroyed, false); }
bool MultipleBannerAd::Enabled() const { return FromSelected(&UnitBannerAd::Enabled, false); }
bool MultipleBannerAd::IsLoaded() const { return FromSelected(&UnitBannerAd::IsLoaded, false); }
bool MultipleBannerAd::IsLoading() const { return FromSelected(&UnitBannerAd::IsLoading, false); }
bool MultipleBannerAd::IsShowing() const { return FromSelected(&UnitBannerAd::IsShowing, false); }
std::shared_ptr<AdDTO> MultipleBannerAd::Data() const {
  return FromSelected(&UnitBannerAd::Data, std::shared_ptr<AdDTO>());
}
std::shared_ptr<AdRevenueDTO> MultipleBannerAd::RevenueData() const {
  return FromSelected(&UnitBannerAd::RevenueData, std::shared_ptr<AdRevenueDTO>());
}
std::shared_ptr<AdErrorDTO> MultipleBannerAd::ErrorData() const {
  return FromSelected(&UnitBannerAd::ErrorData, std::shared_ptr<AdErrorDTO>());
}

void MultipleBannerAd::Initialize() {
  logger_->Debug("[MULTIBANNERAD] Initialize");
  // A second run would relay every event twice and start a second routine.
  if (initialized_) {
    logger_->Debug("[MULTIBANNERAD] Already initialized, nothing more to do");
    return;
  }
  initialized_ = true;
  const TimePoint now = engine::DeviceTime::LocalNow();
  for (UnitBannerAd* unit : bannerList_) {
    unit->Initialize();
    lastShownDate_[unit->AdUnitId()] = now;
    for (engine::ScopedConnection& relay : RelayFrom(*unit)) relays_.push_back(std::move(relay));
  }
  Toskel::Coroutines::Extensions::Start(SelectBannerRoutine(lifetime_.token()));
}

void MultipleBannerAd::Load() {
  if (blockLoad_) {
    loadRequested_ = true;
    return;
  }
  for (UnitBannerAd* unit : bannerList_) unit->Load();
}

void MultipleBannerAd::UnblockLoad() {
  blockLoad_ = false;
  if (!loadRequested_) return;
  loadRequested_ = false;
  Load();
}

void MultipleBannerAd::Show(std::optional<std::string> adTag) {
  if (selectedBanner_) {
    logger_->Debug("[MULTIBANNERAD] Show selected banner: " + selectedBanner_->AdUnitId());
  } else {
    logger_->Debug("[MULTIBANNERAD] No banner selected");
  }
  // Kept even when nothing is selected, and copied before the move below; SelectAdByRevenue shows
  // the next banner under it.
  currentAdTag_ = adTag;
  if (!selectedBanner_) return;
  selectedBanner_->Show(std::move(adTag));
  // Each Show restarts the time, which puts off a forced switch by a full interval.
  lastShownDate_[selectedBanner_->AdUnitId()] = engine::DeviceTime::LocalNow();
}

// The selection stays and the routine goes on, so while hidden the current banner can change
// without anything being shown.
void MultipleBannerAd::Hide() {
  for (UnitBannerAd* unit : bannerList_) {
    if (unit->IsShowing()) unit->Hide();
  }
}

void MultipleBannerAd::Destroy() {
  for (UnitBannerAd* unit : bannerList_) unit->Destroy();
}

void MultipleBannerAd::Dispose() {
  for (UnitBannerAd* unit : bannerList_) unit->Dispose();
}

engine::Routine MultipleBannerAd::SelectBannerRoutine(engine::CancellationToken stop) {
  logger_->DebugFormat(
      "[MULTIBANNERAD] Start select banner routine with initial delay of {0} and poll interval of {1}",
      Settings().BannerInitialPollDelay(), Settings().BannerRevenuePollInterval());
  co_await engine::WaitRealSeconds(Settings().BannerInitialPollDelay());
  // The object may be gone after a wait, so the token, which the routine holds by value, is
  // checked before any member is touched.
  if (stop.isCancellationRequested()) co_return;
  logger_->Debug("[MULTIBANNERAD] Initial select ad call");
  SelectAdByRevenue();
  for (;;) {
    const float interval = Settings().BannerRevenuePollInterval();
    logger_->DebugFormat("[MULTIBANNERAD] Waiting {0} seconds...", interval);
    co_await engine::WaitRealSeconds(interval);
    if (stop.isCancellationRequested()) co_return;
    logger_->Debug("[MULTIBANNERAD] POLL!");
    SelectAdByRevenue();
  }
}

double MultipleBannerAd::SecondsSinceShown(const UnitBannerAd& unit, TimePoint now) const {
  const auto found = lastShownDate_.find(unit.AdUnitId());
  if (found == lastShownDate_.end()) return 0;
  return std::chrono::duration<double>(now - found->second).count();
}

void MultipleBannerAd::LogBanners(const std::vector<UnitBannerAd*>& candidates, TimePoint now) const {
  if (!logger_->IsDebugEnabled()) return;
  if (selectedBanner_) {
    logger_->DebugFormat("[MULTIBANNERAD] Current banner ad unit is {0}, ecpm: {1}", selectedBanner_->AdUnitId(),
                         selectedBanner_->Revenue());
  } else {
    logger_->Debug("[MULTIBANNERAD] No current banner!");
  }
  for (const UnitBannerAd* unit : candidates) {
    logger_->DebugFormat("[MULTIBANNERAD] Banner {0}, ecpm: {1}, seconds since switch: {2}", unit->AdUnitId(),
                         unit->Revenue(), SecondsSinceShown(*unit, now));
  }
}

void MultipleBannerAd::SelectAdByRevenue() {
  const TimePoint now = engine::DeviceTime::LocalNow();
  std::vector<UnitBannerAd*> candidates;
  for (UnitBannerAd* unit : bannerList_) {
    if (unit->IsLoaded()) candidates.push_back(unit);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const UnitBannerAd* a, const UnitBannerAd* b) { return a->Revenue() > b->Revenue(); });
  LogBanners(candidates, now);
  if (candidates.empty()) {
    logger_->Debug("[MULTIBANNERAD] Empty selection, skip");
    return;
  }
  UnitBannerAd* best = candidates.front();
  // Compared by id because the selected banner may have come from the constructor's existing
  // banners and not from the list. The interval matters only here: a different unit with higher
  // revenue takes over at the next poll without waiting for it.
  if (selectedBanner_ && best->AdUnitId() == selectedBanner_->AdUnitId()) {
    const float interval = Settings().BannerForceSwitchInterval();
    if (SecondsSinceShown(*best, now) < interval) {
      logger_->Debug("[MULTIBANNERAD] Current banner selected, skipping...");
      return;
    }
    // Take an interval of 30, with A at 0.05 shown 30 seconds ago and B at 0.01 shown 50 seconds
    // ago. A has reached the limit, so B is chosen; if both stay loaded at those revenues, the
    // next poll goes back to A.
    logger_->DebugFormat(
        "[MULTIBANNERAD] Banner {0} has been shown for over {1}, forcing switch and selecting the ad that hasn't "
        "been shown for the longest time...",
        best->AdUnitId(), interval);
    // The loaded unit shown longest ago; the earlier one on a tie.
    best = nullptr;
    double longest = 0;
    // Walks the list and not candidates, whose revenue order could settle ties differently. If the
    // current unit is the sole loaded one it is chosen again, and if showing it is hidden and
    // shown anew.
    for (UnitBannerAd* unit : bannerList_) {
      if (!unit->IsLoaded()) continue;
      const double seconds = SecondsSinceShown(*unit, now);
      if (!best || seconds > longest) {
        best = unit;
        longest = seconds;
      }
    }
    if (!best) {
      logger_->Debug("[MULTIBANNERAD] Empty selection, skip");
      return;
    }
    logger_->DebugFormat("[MULTIBANNERAD] Banner {0} was last shown {1} seconds ago. Selecting...", best->AdUnitId(),
                         longest);
  }
  const bool wasShowing = selectedBanner_ && selectedBanner_->IsShowing();
  const std::string oldId = selectedBanner_ ? selectedBanner_->AdUnitId() : std::string();
  logger_->DebugFormat("[MULTIBANNERAD] Banner \"{0}\" (was showing: {1}) will be switched with \"{2}\"", oldId,
                       wasShowing, best->AdUnitId());
  if (wasShowing) {
    logger_->DebugFormat("[MULTIBANNERAD] Hide \"{0}\" and show \"{1}\"", oldId, best->AdUnitId());
    selectedBanner_->Hide();
    best->Show(currentAdTag_);
    lastShownDate_[best->AdUnitId()] = engine::DeviceTime::LocalNow();
  }
  // Assigned after the swap, so the getters answer for the old banner while Hide and Show run. A
  // switch made while hidden leaves lastShownDate_ as it was.
  selectedBanner_ = best;
  logger_->DebugFormat("[MULTIBANNERAD] Current banner switched to \"{0}\"", best->AdUnitId());
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
