/*
 * Builds the debug page of the ads module and holds the state behind it. A first pass adds the
 * always-visible rows and connects to the controllers' ad and revenue signals, whose latest
 * records land in a shared page state. A second pass walks a table with one entry per ad kind and
 * makes a block of rows and buttons from it. The rows are closures that go back to the
 * controllers, the settings or the page state when called. A tag typed on the page reaches the
 * show buttons through the same state.
 */
#include "sdk/ads/TolvaneDebugger.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MrecAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule {

namespace {

using Toskel::Utilities::DateTimeUtility;

// The last records the page saw of one kind.
struct Records {
  // The two pointers are replaced by separate signals, so after a new load the revenue can still
  // belong to an earlier ad. Both are null until their first signal.
  std::shared_ptr<AdDTO> ad;
  std::shared_ptr<AdRevenueDTO> revenue;
};

// State behind the page's closures, which capture no debugger object and go through Page()
// instead. The connections are stored here because they have to outlive the function that makes
// them.
struct PageState {
  // No value and an empty string differ here: setting the TestTag row to empty text stores an
  // empty tag, while ClearTestTag goes back to none. The row shows both as empty text.
  std::optional<std::string> testTag;
  Records banner, interstitial, rewardedVideo, appOpen, mrec;
  std::vector<engine::ScopedConnection> subscriptions;
};

PageState& Page() { return Toskel::ClassState<PageState>::Get(); }

// The comma goes in front of a value once the text is non-empty, which holds after the first
// number: {10, 20, 50} gives "10,20,50" and an empty list gives empty text.
std::string Joined(const std::vector<int>& values) {
  std::string text;
  for (int value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
  return text;
}

// One kind's block.
struct Kind {
  // Start of the kind's priority range. The retry row sits at base, record rows at +40 to +48,
  // threshold lists at +49 and +50, buttons from +60. Settings and state rows have to stay below
  // +40 to keep clear of these.
  int base;
  std::string prefix;       // state, record and button rows
  std::string retryPrefix;  // the retry row
  // Label prefix of the two threshold rows. It is separate from prefix because the app-open entry
  // leaves that one empty, yet its row still reads "AppOpenEcpmEventThresholds".
  std::string settingsName;
  Records PageState::*records;
  std::function<IAd&()> controller;
  std::function<IAdLoadRetryHandler&()> retry;
  std::function<IAdCapHandler*()> cap;  // none: not capped
  // Gives null for a kind without Hide and Destroy, and the page then leaves out those two
  // buttons.
  std::function<IAdPartialScreen*()> partial;
  std::function<void(std::optional<std::string>)> show;
  std::vector<int> TolvaneConfig::*ecpmThresholds;
  std::vector<int> TolvaneConfig::*cumulativeRevenueThresholds;
  std::vector<std::pair<std::string, bool TolvaneConfig::*>> flags;  // from base + 1, in order
  std::vector<std::pair<std::string, int TolvaneConfig::*>> numbers;  // after the flags
  // Flags and then numbers take consecutive priorities from here. For the interstitial, 201 and
  // 202 are flags, 203 and 204 are numbers, and the state rows start at 206. A setting added to
  // the table has to keep this run below statePriority.
  int firstSettingPriority;
  int statePriority;
};

std::vector<Kind> Kinds() {
  using C = TolvaneConfig;
  // The entries are positional, so their order must follow the fields of Kind. The controller
  // lambdas spell out a reference return type because a lambda without one returns by value, which
  // would mean a copy of the controller.
  return {
      {100, "Banner", "Banner", "Banner", &PageState::banner, [] () -> IAd& { return Tolvane::Banner(); },
       [] () -> IAdLoadRetryHandler& { return Tolvane::Banner(); }, [] { return static_cast<IAdCapHandler*>(nullptr); },
       [] () -> IAdPartialScreen* { return &Tolvane::Banner(); },
       [](std::optional<std::string> tag) { Tolvane::Banner().Show(std::move(tag)); }, &C::BannerEcpmEventThresholds,
       &C::BannerCumulativeRevenueEventThresholds,
       {{"AutoLoadBannerAfterInit", &C::AutoLoadBannerAfterInit}, {"AutoShowBannerAfterLoad", &C::AutoShowBannerAfterLoad}},
       {}, 101, 103},
      {200, "Interstitial", "Interstitial", "Interstitial", &PageState::interstitial,
       [] () -> IAd& { return Tolvane::Interstitial(); },
       [] () -> IAdLoadRetryHandler& { return Tolvane::Interstitial(); },
       [] () -> IAdCapHandler* { return &Tolvane::Interstitial(); }, [] { return static_cast<IAdPartialScreen*>(nullptr); },
       [](std::optional<std::string> tag) { Tolvane::Interstitial().Show(std::move(tag)); },
       &C::InterstitialEcpmEventThresholds, &C::InterstitialCumulativeRevenueEventThresholds,
       {{"AutoLoadInterstitialAfterInit", &C::AutoLoadInterstitialAfterInit},
        {"AutoLoadInterstitialAfterClose", &C::AutoLoadInterstitialAfterClose}},
       {{"FirstInterstitialShowCap", &C::FirstInterstitialShowCap}, {"InterstitialShowCap", &C::InterstitialShowCap}},
       201, 206},
      {300, "RewardedVideo", "RewardedVideo", "RewardedVideo", &PageState::rewardedVideo,
       [] () -> IAd& { return Tolvane::RewardedVideo(); },
       [] () -> IAdLoadRetryHandler& { return Tolvane::RewardedVideo(); },
       [] { return static_cast<IAdCapHandler*>(nullptr); }, [] { return static_cast<IAdPartialScreen*>(nullptr); },
       [](std::optional<std::string> tag) {
         // The rewarded Show takes a success and a failure callback; from this page they just
         // write a log line, so these callbacks grant nothing.
         Tolvane::RewardedVideo().Show([] { Tolvane::Instance().Logger().Info("Rewarded Video watched"); },
                                       [] { Tolvane::Instance().Logger().Info("Rewarded Video aborted"); },
                                       std::move(tag));
       },
       &C::RewardedVideoEcpmEventThresholds, &C::RewardedVideoCumulativeRevenueEventThresholds,
       {{"AutoLoadRewardedVideoAfterInit", &C::AutoLoadRewardedVideoAfterInit},
        {"AutoLoadRewardedVideoAfterClose", &C::AutoLoadRewardedVideoAfterClose}},
       {}, 301, 303},
      {400, "", "AppOpen", "AppOpen", &PageState::appOpen, [] () -> IAd& { return Tolvane::AppOpen(); },
       [] () -> IAdLoadRetryHandler& { return Tolvane::AppOpen(); },
       [] () -> IAdCapHandler* { return &Tolvane::AppOpen(); }, [] { return static_cast<IAdPartialScreen*>(nullptr); },
       [](std::optional<std::string> tag) { Tolvane::AppOpen().Show(std::move(tag)); }, &C::AppOpenEcpmEventThresholds,
       &C::AppOpenCumulativeRevenueEventThresholds,
       {{"AutoLoadAppOpenAfterInit", &C::AutoLoadAppOpenAfterInit},
        {"AutoLoadAppOpenAfterClose", &C::AutoLoadAppOpenAfterClose}},
       {{"FirstAppOpenShowCap", &C::FirstAppOpenShowCap}, {"AppOpenShowCap", &C::AppOpenShowCap}}, 402, 406},
      {500, "Mrec", "Mrec", "Mrec", &PageState::mrec, [] () -> IAd& { return Tolvane::Mrec(); },
       [] () -> IAdLoadRetryHandler& { return Tolvane::Mrec(); }, [] { return static_cast<IAdCapHandler*>(nullptr); },
       [] () -> IAdPartialScreen* { return &Tolvane::Mrec(); },
       [](std::optional<std::string> tag) { Tolvane::Mrec().Show(std::move(tag)); }, &C::MrecEcpmEventThresholds,
       &C::MrecCumulativeRevenueEventThresholds, {{"AutoLoadMrecAfterInit", &C::AutoLoadMrecAfterInit}}, {}, 501, 503},
  };
}

// A text of the kind's last ad record, or empty text before the first.
std::function<std::string()> AdText(Records PageState::*records, std::function<std::string(const AdDTO&)> read) {
  // The closure holds the member pointer and the reader, not the record, and finds the current
  // record on each call. The reader runs only when there is one, so it can take a plain reference.
  return [records, read = std::move(read)] {
    const std::shared_ptr<AdDTO>& ad = (Page().*records).ad;
    return ad ? read(*ad) : std::string();
  };
}
std::function<std::string()> RevenueText(Records PageState::*records,
                                         std::function<std::string(const AdRevenueDTO&)> read) {
  return [records, read = std::move(read)] {
    const std::shared_ptr<AdRevenueDTO>& revenue = (Page().*records).revenue;
    return revenue ? read(*revenue) : std::string();
  };
}
// Numbers become text so that their rows can also show empty text before the first record.
std::string Invariant(double value) { return Utilities::Format("{0}", value); }

}  // namespace

std::optional<std::string> TolvaneDebugger::TestTag() { return Page().testTag; }

// Runs the base class first, then adds the fixed rows and makes the connections. The record rows
// of the optional group depend on these connections: without them they would stay empty.
void TolvaneDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  // Without a registered service there is nothing to label the service's row with.
  if (IMediationService<>* service = Tolvane::Service()) {
    // The label is taken once, from the object registered at this moment. Readiness looks the
    // service up again on each call, so the row turns false, instead of using a stale pointer, if
    // none is registered by then.
    AddRequiredView(
        SimpleTypeName(typeid(*service)),
        [] {
          IMediationService<>* registered = Tolvane::Service();
          return registered && registered->Ready();
        },
        nullptr, kServiceReadyPriority);
  }
  AddRequiredView("NoAds", [] { return Tolvane::NoAds(); }, nullptr, kNoAdsPriority);

  PageState& page = Page();
  const auto keepAd = [](Records PageState::*records) {
    return [records](std::shared_ptr<AdDTO> ad) { (Page().*records).ad = std::move(ad); };
  };
  // The revenue signal also delivers the ad record, which is dropped here: the ad rows are fed by
  // AdDataObtained alone.
  const auto keepRevenue = [](Records PageState::*records) {
    return [records](std::shared_ptr<AdDTO>, std::shared_ptr<AdRevenueDTO> revenue) {
      (Page().*records).revenue = std::move(revenue);
    };
  };
  // Each kind gets two connections, one per signal, into its own slot. A member pointer paired
  // with the wrong controller would show one kind's records in another's block without any error.
  // A new kind needs both connections as well as an entry in Kinds().
  page.subscriptions.push_back(Tolvane::Banner().AdDataObtained().Connect(keepAd(&PageState::banner)));
  page.subscriptions.push_back(Tolvane::Interstitial().AdDataObtained().Connect(keepAd(&PageState::interstitial)));
  page.subscriptions.push_back(Tolvane::RewardedVideo().AdDataObtained().Connect(keepAd(&PageState::rewardedVideo)));
  page.subscriptions.push_back(Tolvane::AppOpen().AdDataObtained().Connect(keepAd(&PageState::appOpen)));
  page.subscriptions.push_back(Tolvane::Mrec().AdDataObtained().Connect(keepAd(&PageState::mrec)));
  page.subscriptions.push_back(Tolvane::Banner().RevenueDataObtained().Connect(keepRevenue(&PageState::banner)));
  page.subscriptions.push_back(
      Tolvane::Interstitial().RevenueDataObtained().Connect(keepRevenue(&PageState::interstitial)));
  page.subscriptions.push_back(
      Tolvane::RewardedVideo().RevenueDataObtained().Connect(keepRevenue(&PageState::rewardedVideo)));
  page.subscriptions.push_back(Tolvane::AppOpen().RevenueDataObtained().Connect(keepRevenue(&PageState::appOpen)));
  page.subscriptions.push_back(Tolvane::Mrec().RevenueDataObtained().Connect(keepRevenue(&PageState::mrec)));
}

void TolvaneDebugger::InitializeOptionalParameters() {
  AddOptionalButton("OpenDebugMenu", [] { Tolvane::OpenDebugMenu(); }, kOpenDebugMenuPriority);

  // The table is a temporary that ends with this loop, while the closures made from it live on in
  // the rows. They therefore capture copies of the functions and member pointers; capturing kind
  // or p by reference would leave them dangling.
  for (const Kind& kind : Kinds()) {
    const int b = kind.base;
    const std::string& p = kind.prefix;
    auto retry = kind.retry;
    AddOptionalView(kind.retryPrefix + "RetryAttempt", [retry] { return retry().RetryAttempt(); }, nullptr, b);
    int priority = kind.firstSettingPriority;
    for (const auto& [label, field] : kind.flags) {
      // The settings are fetched on each call and may be absent. The row then shows false here, 0
      // for the numbers and empty text for the threshold lists.
      AddOptionalView(label, [field] { return Tolvane::Config() ? (*Tolvane::Config()).*field : false; }, nullptr,
                      priority++);
    }
    for (const auto& [label, field] : kind.numbers) {
      AddOptionalView(label, [field] { return Tolvane::Config() ? (*Tolvane::Config()).*field : 0; }, nullptr,
                      priority++);
    }
    auto ad = kind.controller;
    // The counter restarts here, so state rows keep their place however many settings precede
    // them. The banner gets 103 to 105; the interstitial gets 206 to 208 and its cap rows 209 to
    // 211.
    priority = kind.statePriority;
    AddOptionalView(p + "IsLoading", [ad] { return ad().IsLoading(); }, nullptr, priority++);
    AddOptionalView(p + "IsLoaded", [ad] { return ad().IsLoaded(); }, nullptr, priority++);
    AddOptionalView(p + "IsShowing", [ad] { return ad().IsShowing(); }, nullptr, priority++);
    if (kind.cap()) {
      auto cap = kind.cap;
      AddOptionalView(p + "IsCapped", [cap] { return cap()->Cooldown() > 0; }, nullptr, priority++);
      // A negative cooldown is shown as 0: -3.5 reads 0 here, while IsCapped, which tests for more
      // than zero, reads false.
      AddOptionalView(p + "Cooldown", [cap] { return std::max(cap()->Cooldown(), 0.0); }, nullptr, priority++);
      AddOptionalView(p + "NextShowTime", [cap] { return DateTimeUtility::InvariantGeneralText(cap()->NextShowTime()); },
                      nullptr, priority++);
    }
    const auto records = kind.records;
    AddOptionalView(p + "Source", AdText(records, [](const AdDTO& a) { return a.Source; }), nullptr, b + 40);
    AddOptionalView(p + "Revenue", RevenueText(records, [](const AdRevenueDTO& r) { return Invariant(r.Revenue()); }),
                    nullptr, b + 41);
    AddOptionalView(p + "LoadingDuration",
                    AdText(records, [](const AdDTO& a) { return Invariant(a.LoadingDuration()); }), nullptr, b + 42);
    AddOptionalView(p + "WaterfallLatency",
                    AdText(records, [](const AdDTO& a) { return Utilities::Format("{0}", a.WaterfallLatency); }),
                    nullptr, b + 43);
    AddOptionalView(p + "Id", AdText(records, [](const AdDTO& a) { return a.Id; }), nullptr, b + 44);
    AddOptionalView(p + "Tag", AdText(records, [](const AdDTO& a) { return a.Tag; }), nullptr, b + 45);
    AddOptionalView(p + "CreativeId", AdText(records, [](const AdDTO& a) { return a.CreativeId; }), nullptr, b + 46);
    AddOptionalView(p + "Ecpm", RevenueText(records, [](const AdRevenueDTO& r) { return Invariant(r.Ecpm()); }),
                    nullptr, b + 47);
    AddOptionalView(p + "EcpmInDollar",
                    RevenueText(records, [](const AdRevenueDTO& r) { return Invariant(r.EcpmInDollar()); }), nullptr,
                    b + 48);
    const auto ecpm = kind.ecpmThresholds;
    const auto cumulative = kind.cumulativeRevenueThresholds;
    AddOptionalView(kind.settingsName + "EcpmEventThresholds",
                    [ecpm] { return Tolvane::Config() ? Joined((*Tolvane::Config()).*ecpm) : std::string(); }, nullptr,
                    b + 49);
    AddOptionalView(kind.settingsName + "CumulativeRevenueEventThresholds",
                    [cumulative] { return Tolvane::Config() ? Joined((*Tolvane::Config()).*cumulative) : std::string(); },
                    nullptr, b + 50);
    AddOptionalButton(p + "Load", [ad] { ad().Load(); }, b + 60);
    auto show = kind.show;
    // The tag is read at the press, not when the page is built, so the latest edit counts. With no
    // tag set, the controller receives an empty optional.
    AddOptionalButton(p + "Show", [show] { show(Page().testTag); }, b + 61);
    if (kind.partial()) {
      auto partial = kind.partial;
      AddOptionalButton(p + "Hide", [partial] { partial()->Hide(); }, b + 62);
      AddOptionalButton(p + "Destroy", [partial] { partial()->Destroy(); }, b + 63);
    }
  }

  AddOptionalView(
      "TestTag", [] { return Page().testTag.value_or(""); },
      [](const std::string& tag) { Page().testTag = tag; }, 600);
  AddOptionalButton("ClearTestTag", [] { Page().testTag.reset(); }, 601);
  AddOptionalView("FirstSession", [] { return Tolvane::FirstSession(); }, nullptr, 602);
  // The priorities are explicit because they are not consecutive: 609 falls between them and goes
  // to MaxEcpmThreshold, a number that does not fit this table of bool members.
  const std::vector<std::tuple<std::string, bool TolvaneConfig::*, int>> flags = {
      {"CumulativeEcpmEvents", &TolvaneConfig::CumulativeEcpmEvents, 608},
      {"SendEcpmEventsToAdjust", &TolvaneConfig::SendEcpmEventsToAdjust, 611},
      {"SendAdRevenueEventsToAdjust", &TolvaneConfig::SendAdRevenueEventsToAdjust, 612},
      {"SendEcpmEventsToFirebase", &TolvaneConfig::SendEcpmEventsToFirebase, 613},
      {"SendAdRevenueEventsToFirebase", &TolvaneConfig::SendAdRevenueEventsToFirebase, 614},
      {"OpenMediationDebuggerOnTestDevices", &TolvaneConfig::OpenMediationDebuggerOnTestDevices, 617},
  };
  AddOptionalView(
      "MaxEcpmThreshold", [] { return Tolvane::Config() ? Tolvane::Config()->MaxEcpmThreshold : 0; }, nullptr, 609);
  for (const auto& [label, field, priority] : flags) {
    AddOptionalView(label, [field] { return Tolvane::Config() ? (*Tolvane::Config()).*field : false; }, nullptr,
                    priority);
  }
}

}  // namespace QuillmoorGames::TolvaneModule
