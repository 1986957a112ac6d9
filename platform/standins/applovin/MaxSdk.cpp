// The ad-mediation SDK: its start, loads, shows and ad views, answered as the behaviour file says.

#include "platform/standins/applovin/MaxSdk.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/async/Task.h"
#include "platform/os/Network.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/VendorThread.h"

namespace vendor::applovin {

namespace detail {
// Whatever raises a callback list here goes through this struct: the two Raise helpers below, the
// reward event and the answer to the start.
struct CallbackAccess {
  template <class List, class... Args>
  static void Raise(const List& list, const Args&... args) {
    list.Raise(args...);
  }
};
}  // namespace detail

namespace {

using nlohmann::json;

// In the same units as the screen size divided by its density; GetBannerLayout uses it when the
// adaptive banner is switched off.
constexpr float kBannerHeight = 50;  // a banner that is not adaptive
constexpr float kMrecWidth = 300;
constexpr float kMrecHeight = 250;

// Splits the formats into two families with separate code and separate fields in Unit. Ad views
// are created, shown, hidden and refilled; the other three are loaded, used up by one show and
// closed.
bool IsAdView(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::MRec; }

// The format's key in the behaviour file and its name on the log.
const char* FormatKey(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::MRec: return "mrec";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "appOpen";
  }
  return "";
}
// This text goes into AdInfo and the log, while FormatKey's looks up the behaviour file. They
// differ in case ("AppOpen" against "appOpen"), so one cannot stand in for the other.
const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::MRec: return "MRec";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "AppOpen";
  }
  return "";
}
// Spelled like the members of the callback lists, so a log line can be matched with the list it
// was raised on.
const char* EventName(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded: return "OnAdLoadedEvent";
    case AdEvent::LoadFailed: return "OnAdLoadFailedEvent";
    case AdEvent::Displayed: return "OnAdDisplayedEvent";
    case AdEvent::DisplayFailed: return "OnAdDisplayFailedEvent";
    case AdEvent::Clicked: return "OnAdClickedEvent";
    case AdEvent::RevenuePaid: return "OnAdRevenuePaidEvent";
    case AdEvent::Hidden: return "OnAdHiddenEvent";
    case AdEvent::Expanded: return "OnAdExpandedEvent";
    case AdEvent::Collapsed: return "OnAdCollapsedEvent";
    case AdEvent::ReceivedReward: return "OnAdReceivedRewardEvent";
  }
  return "";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Flag(bool value) { return value ? "true" : "false"; }
// A stream's default form has six significant digits and no trailing zeros: 50 prints as 50 and
// 392.72727 as 392.727. The log therefore shows rounded values, while the callbacks carry the full
// ones.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Where a rewarded show puts its reward in relation to the Hidden event; CloseShow acts on it.
enum class RewardTiming { BeforeHidden, AfterHidden, None };

// What one fullscreen show does once displayed.
struct ShowPlan {
  // Kept with the show, so its later callbacks, Hidden among them, use the same delivery even if
  // the behaviour file changes while the ad is up.
  Delivery delivery = Delivery::VendorThread;
  AdInfo info;
  RewardTiming reward = RewardTiming::BeforeHidden;
  applovin::Reward granted;
};

// One ad unit of one format, as the SDK keeps it.
struct Unit {
  // Fullscreen.
  bool loading = false;
  // Set when a load is delivered and cleared when a show takes the ad.
  bool ready = false;
  // True from the end of the show's delay until the close, so an accepted show that is still
  // waiting to appear does not count as displayed.
  bool displayed = false;
  std::uint64_t show = 0;  // counts shows, so a scheduled close finds only its own
  ShowPlan plan;
  // Ad views.
  bool created = false;
  // May be true before there is a fill: ShowView sets it on an empty view, and the fill that
  // arrives later then pays at once.
  bool visible = false;
  bool filled = false;
  bool paid = false;            // revenue paid for the current fill
  std::uint64_t view = 0;       // counts creations and destructions, so old refreshes stop
  // Empty when the view was created by coordinates; x and y hold its place then.
  std::optional<MaxSdkBase::AdViewPosition> position;
  float x = 0, y = 0;
  std::optional<float> width;
  std::map<std::string, std::string> extraParameters;
  MaxSdkBase::Color background;
  std::string customData;
  std::string placement;
  // Both.
  AdInfo ad;  // the last fill
};

// The unit entries merged from one behaviour document, kept while it is the document in force:
// every load and show reads its unit's.
struct EntryCache {
  // Separate from the state's mutex, because UnitOperation holds it while it merges, reads and
  // logs an entry, which need not hold up other users of the state.
  std::mutex mutex;
  // Holding the pointer also keeps the old document alive, so a new one cannot get the same
  // address and be taken for it.
  std::shared_ptr<const json> document;
  std::map<std::tuple<AdFormat, std::string, std::string>, json> entries;
};

// One engine's SDK. The mutex guards the plain data and the units; the callback lists are raised
// without it, so that a listener can call the SDK again.
struct MaxState {
  std::mutex mutex;
  // Grows with each recorded call until ClearCalls empties it.
  std::vector<std::string> calls;
  std::string sdkKey;
  bool verboseLogging = false;
  // True from an accepted InitializeSdk until its answer is delivered; it keeps a second start out
  // during the delay.
  bool starting = false;
  bool initialized = false;
  SdkConfiguration configuration;
  // Optional, like the three settings below, so a test can tell a value that was not set from one
  // set to empty or false.
  std::optional<std::string> userId;
  std::optional<bool> muted;
  std::optional<bool> hasUserConsent;
  std::optional<bool> creativeDebugger;
  int debuggerShows = 0;
  // One flag across the fullscreen formats. It is set when a show is accepted, before the ad
  // appears, so a second show during the first one's delay is refused too.
  bool fullscreenShowing = false;
  std::map<std::pair<AdFormat, std::string>, Unit> units;

  CallbackList<SdkConfiguration> sdkInitialized;
  AdViewCallbacks banner;
  AdViewCallbacks mrec;
  FullscreenCallbacks interstitial;
  RewardedCallbacks rewarded;
  FullscreenCallbacks appOpen;
  EntryCache entryCache;
  VendorThread thread{kAppLovin};  // last: joined first, before the lists its answers raise go

  // Adds the unit on first use. References into a std::map stay valid when other units are added,
  // but a lookup that must not add one has to use find, as IsReady does.
  Unit& UnitOf(AdFormat format, const std::string& id) { return units[{format, id}]; }  // under the lock
};

MaxState& State() { return engine::EngineLocal<MaxState>::Get(); }

// Notes the call for the tests, then logs it once the lock is released. It takes the state's
// mutex, which is not recursive, so a caller must not hold it.
void Call(MaxState& state, const std::string& text) {
  {
    std::lock_guard lock(state.mutex);
    state.calls.push_back(text);
  }
  LogCall(kAppLovin, text);
}

// Runs `work` on the main thread after `seconds` of real time.
void After(double seconds, std::function<void()> work) {
  engine::Delay(seconds).ContinueWith([work = std::move(work)](const engine::Task<void>&) { work(); });
}

// Delivers an answer now, from the main thread: logged, then run there or on the AppLovin thread.
void Deliver(MaxState& state, Delivery delivery, std::string answer, std::function<void()> callback) {
  // On the main thread the callback has finished when Deliver returns; on the AppLovin thread it
  // is merely queued. In both cases the caller must not hold the state's mutex, since callbacks
  // take it.
  if (delivery == Delivery::MainThread) {
    LogAnswer(kAppLovin, answer + " on the main thread");
    callback();
    return;
  }
  state.thread.Post([answer = std::move(answer), callback = std::move(callback)] {
    LogAnswer(kAppLovin, answer + " on the AppLovin thread");
    callback();
  });
}

std::string Describe(AdFormat format, AdEvent event, const std::string& id, const AdInfo& info, const ErrorInfo& error,
                     const Reward& reward) {
  std::string payload;
  // The payload follows the arguments of the callback: a failed load has the error alone, a failed
  // show the error and then the ad, a reward the reward and then the ad.
  switch (event) {
    case AdEvent::LoadFailed: payload = error.ToString(); break;
    case AdEvent::DisplayFailed: payload = error.ToString() + ", " + info.ToString(); break;
    case AdEvent::ReceivedReward: payload = reward.ToString() + ", " + info.ToString(); break;
    default: payload = info.ToString(); break;
  }
  return std::string(FormatName(format)) + "." + EventName(event) + "(" + Quoted(id) + ", " + payload + ")";
}

// Raises the matching list of an ad view. The result is false for events such as Displayed or
// Hidden, for which ad views have no list.
bool RaiseViewEvent(const AdViewCallbacks& lists, AdEvent event, const std::string& id, const AdInfo& info,
                    const ErrorInfo& error) {
  using detail::CallbackAccess;
  switch (event) {
    case AdEvent::Loaded: CallbackAccess::Raise(lists.OnAdLoadedEvent, id, info); return true;
    case AdEvent::LoadFailed: CallbackAccess::Raise(lists.OnAdLoadFailedEvent, id, error); return true;
    case AdEvent::Clicked: CallbackAccess::Raise(lists.OnAdClickedEvent, id, info); return true;
    case AdEvent::RevenuePaid: CallbackAccess::Raise(lists.OnAdRevenuePaidEvent, id, info); return true;
    case AdEvent::Expanded: CallbackAccess::Raise(lists.OnAdExpandedEvent, id, info); return true;
    case AdEvent::Collapsed: CallbackAccess::Raise(lists.OnAdCollapsedEvent, id, info); return true;
    default: return false;
  }
}

// The fullscreen counterpart. ReceivedReward gives false here, because RaiseEvent sends it to the
// rewarded format's own list first.
bool RaiseFullscreenEvent(const FullscreenCallbacks& lists, AdEvent event, const std::string& id, const AdInfo& info,
                          const ErrorInfo& error) {
  using detail::CallbackAccess;
  switch (event) {
    case AdEvent::Loaded: CallbackAccess::Raise(lists.OnAdLoadedEvent, id, info); return true;
    case AdEvent::LoadFailed: CallbackAccess::Raise(lists.OnAdLoadFailedEvent, id, error); return true;
    case AdEvent::Displayed: CallbackAccess::Raise(lists.OnAdDisplayedEvent, id, info); return true;
    case AdEvent::DisplayFailed: CallbackAccess::Raise(lists.OnAdDisplayFailedEvent, id, error, info); return true;
    case AdEvent::Clicked: CallbackAccess::Raise(lists.OnAdClickedEvent, id, info); return true;
    case AdEvent::RevenuePaid: CallbackAccess::Raise(lists.OnAdRevenuePaidEvent, id, info); return true;
    case AdEvent::Hidden: CallbackAccess::Raise(lists.OnAdHiddenEvent, id, info); return true;
    default: return false;
  }
}

bool HasEvent(AdFormat format, AdEvent event) {
  switch (event) {
    case AdEvent::Loaded:
    case AdEvent::LoadFailed:
    case AdEvent::Clicked:
    case AdEvent::RevenuePaid: return true;
    case AdEvent::Expanded:
    case AdEvent::Collapsed: return IsAdView(format);
    case AdEvent::ReceivedReward: return format == AdFormat::Rewarded;
    // What is left is Displayed, DisplayFailed and Hidden, which belong to the fullscreen formats.
    default: return !IsAdView(format);
  }
}

// Raises the callback on the thread it is called on.
void RaiseEvent(const MaxState& state, AdFormat format, AdEvent event, const std::string& id, const AdInfo& info,
                const ErrorInfo& error, const Reward& reward) {
  switch (format) {
    case AdFormat::Banner: RaiseViewEvent(state.banner, event, id, info, error); break;
    case AdFormat::MRec: RaiseViewEvent(state.mrec, event, id, info, error); break;
    case AdFormat::Interstitial: RaiseFullscreenEvent(state.interstitial, event, id, info, error); break;
    case AdFormat::AppOpen: RaiseFullscreenEvent(state.appOpen, event, id, info, error); break;
    case AdFormat::Rewarded:
      // The reward event is taken out first because its list exists for this format alone and
      // passes the reward before the ad; the other events use the shared fullscreen lists.
      if (event == AdEvent::ReceivedReward) {
        detail::CallbackAccess::Raise(state.rewarded.OnAdReceivedRewardEvent, id, reward, info);
      } else {
        RaiseFullscreenEvent(state.rewarded, event, id, info, error);
      }
      break;
  }
}

// Delivers one callback of the format now (from the main thread).
void Answer(MaxState& state, Delivery delivery, AdFormat format, AdEvent event, const std::string& id,
            const AdInfo& info, const ErrorInfo& error = {}, const Reward& reward = {}) {
  // The log text is made now, and the closure copies the arguments, because on the AppLovin thread
  // it may run after the caller's variables are gone.
  Deliver(state, delivery, Describe(format, event, id, info, error, reward),
          [&state, format, event, id, info, error, reward] { RaiseEvent(state, format, event, id, info, error, reward); });
}

// The unit's entry `part` ("load", "show"): its format's, with the unit's own fields laid over it.
json UnitEntry(const json& behaviour, AdFormat format, const std::string& id, const std::string& part) {
  // With {"delaySeconds": 1, "click": true} for the format and {"click": false} for the unit, the
  // result is a delay of 1 and no click. The merge is shallow: a nested object of the unit
  // replaces the format's whole.
  json merged = json::object();
  const json* common = Find(behaviour, std::string("formats/") + FormatKey(format) + "/" + part);
  if (common && common->is_object()) merged.update(*common);
  const json* units = Find(behaviour, "units");
  if (units && units->is_object()) {
    // The unit's fields are found by id without the format, so an id used under two formats gets
    // the same ones in both.
    auto unit = units->find(id);  // ids are looked up whole: one may hold a '/'
    if (unit != units->end() && unit->is_object()) {
      auto own = unit->find(part);
      if (own != unit->end() && own->is_object()) merged.update(*own);
    }
  }
  return merged;
}

// How the log names a unit's entry.
std::string EntryName(AdFormat format, const std::string& id, const std::string& part) {
  return std::string(FormatKey(format)) + " \"" + id + "\" " + part;
}

Operation UnitOperation(MaxState& state, const std::shared_ptr<const json>& behaviour, AdFormat format,
                        const std::string& id, const std::string& part, const Operation& defaults = {}) {
  // The entry's name on the log, a '/' of the id written '_'.
  std::string name = EntryName(format, id, part);
  std::replace(name.begin(), name.end(), '/', '_');
  EntryCache& cache = state.entryCache;
  std::lock_guard lock(cache.mutex);
  // Pointers are compared, not contents: a new document object drops the merged entries, and the
  // same one lets them be used again.
  if (cache.document != behaviour) {
    cache.document = behaviour;
    cache.entries.clear();
  }
  // The merge runs just when the key is new; later loads and shows of the unit find the entry
  // ready. The lock stays held through ReadEntry because the entry is a reference into this map.
  auto [entry, added] = cache.entries.try_emplace({format, id, part});
  if (added) entry->second = UnitEntry(*behaviour, format, id, part);
  return ReadEntry(kAppLovin, entry->second, name, defaults);  // its bad fields are said at every read
}

// Reads an optional field of an entry. Missing and null fields give the fallback silently; a field
// of the wrong type gives it too, with a log line that names the entry and the field.
template <class T>
T Field(const json& entry, const std::string& entryName, const char* field, T fallback) {
  auto found = entry.find(field);
  if (found == entry.end() || found->is_null()) return fallback;
  // Types are not converted across kinds: the text "true" is no boolean and "5" is no number.
  // Among numbers the usual conversion applies, so 2.7 read as an int gives 2.
  if constexpr (std::is_same_v<T, bool>) {
    if (found->is_boolean()) return found->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (found->is_string()) return found->get<std::string>();
  } else {
    if (found->is_number()) return found->get<T>();
  }
  LogBadField(kAppLovin, entryName, field, *found);
  return fallback;
}

// The ad a successful fill gives.
AdInfo FillFrom(const Operation& load, AdFormat format, const std::string& id, const std::string& placement) {
  const std::string name = EntryName(format, id, "load");
  AdInfo info;
  info.AdUnitIdentifier = id;
  info.AdFormat = FormatName(format);
  info.NetworkName = Field<std::string>(load.entry, name, "networkName", "Stand-in Network");
  info.NetworkPlacement = Field<std::string>(load.entry, name, "networkPlacement", "");
  info.CreativeIdentifier = Field<std::string>(load.entry, name, "creativeId", "");
  info.Revenue = Field<double>(load.entry, name, "revenue", 0.0);
  info.WaterfallInfo.Name = "Default Waterfall";
  // Without a scripted latency the load's own delay is reported, in milliseconds: 0.5 s gives 500.
  info.WaterfallInfo.LatencyMillis = Field<std::int64_t>(load.entry, name, "waterfallLatencyMillis",
                                                         static_cast<std::int64_t>(load.delaySeconds * 1000));
  info.Placement = placement;
  return info;
}

// The ad that a failure about a unit carries.
AdInfo Bare(AdFormat format, const std::string& id) {
  AdInfo info;
  info.AdUnitIdentifier = id;
  info.AdFormat = FormatName(format);
  return info;
}

ErrorInfo ScriptedError(const Operation& operation, AdFormat format, const std::string& id, const std::string& part,
                        ErrorCode fallback, const char* message) {
  ErrorInfo error;
  // The scripted code is cast as it stands, so it may lie outside the enumeration; ToString then
  // prints the bare number.
  error.Code = static_cast<ErrorCode>(
      Field<int>(operation.entry, EntryName(format, id, part), "errorCode", static_cast<int>(fallback)));
  error.Message = operation.message.empty() ? message : operation.message;
  return error;
}

// Its callers run it after recording the call but before changing any unit or start state, so a
// scripted throw leaves the SDK as it was.
void ThrowIfScripted(const Operation& operation, const std::string& call) {
  if (operation.outcome == Outcome::Throw) {
    throw VendorError(operation.message.empty() ? call + " failed" : operation.message);
  }
}

// Why a load cannot fill now, if it cannot: not started, offline, or scripted to fail.
std::optional<ErrorInfo> LoadFailure(MaxState& state, const Operation& load, AdFormat format, const std::string& id) {
  bool initialized;
  {
    // The flag is copied out so that the checks below, which ask the network and may log, run
    // without the lock.
    std::lock_guard lock(state.mutex);
    initialized = state.initialized;
  }
  // The order decides which reason is given: before the start, an offline device still gets
  // NotInitialized, and a scripted NoFill shows up just when the first two checks pass.
  if (!initialized) return ErrorInfo{ErrorCode::NotInitialized, "The SDK has not been initialized"};
  if (os::Network::reachability() == os::NetworkReachability::NotReachable) {
    return ErrorInfo{ErrorCode::NetworkError, "No network connection"};
  }
  if (load.outcome == Outcome::Fail) return ScriptedError(load, format, id, "load", ErrorCode::NoFill, "No fill");
  return std::nullopt;
}

// --- Fullscreen ads ---------------------------------------------------------------------------

void LoadFullscreen(AdFormat format, const std::string& call, const std::string& id) {
  MaxState& state = State();
  Call(state, call + "(" + Quoted(id) + ")");
  const Operation load = UnitOperation(state, SharedBehaviour(kAppLovin), format, id, "load");
  ThrowIfScripted(load, call);
  {
    std::lock_guard lock(state.mutex);
    Unit& unit = state.UnitOf(format, id);
    // A second load during the first is dropped without a callback of its own; the first one's
    // answer serves both.
    if (unit.loading) {
      engine::Log::Info(kAppLovin.tag, call + "(" + Quoted(id) + ") ignored: a load of the unit is under way");
      return;
    }
    // Set under the same lock as the check above, so two calls at once cannot both pass it.
    unit.loading = true;
  }
  // The outcome is settled when the load is called, not when it ends: losing the network during
  // the delay does not turn this load into a failure.
  const std::optional<ErrorInfo> failure = LoadFailure(state, load, format, id);
  const AdInfo info = failure ? Bare(format, id) : FillFrom(load, format, id, "");
  After(load.delaySeconds, [&state, format, id, info, failure, delivery = load.delivery] {
    // Answer would not do here: the unit has to change in the same delivery as the callback and
    // before it. A listener of OnAdLoadedEvent can then ask for readiness and get true, while a
    // poll made before the delivery gets false.
    Deliver(state, delivery, Describe(format, failure ? AdEvent::LoadFailed : AdEvent::Loaded, id, info,
                                      failure.value_or(ErrorInfo{}), {}),
            [&state, format, id, info, failure] {
              {
                std::lock_guard lock(state.mutex);
                Unit& unit = state.UnitOf(format, id);
                unit.loading = false;
                // A failed load ends the loading state and touches nothing else, so an ad that was
                // ready before stays ready.
                if (!failure) {
                  unit.ready = true;
                  unit.ad = info;
                }
              }
              // The lock's scope has ended, so a listener can load or show from inside the
              // callback.
              if (failure) RaiseEvent(state, format, AdEvent::LoadFailed, id, info, *failure, {});
              else RaiseEvent(state, format, AdEvent::Loaded, id, info, {}, {});
            });
  });
}

// Looks the unit up with find, so asking about an unknown id answers false without adding a unit.
bool IsReady(AdFormat format, const std::string& call, const std::string& id) {
  MaxState& state = State();
  bool ready;
  {
    std::lock_guard lock(state.mutex);
    auto found = state.units.find({format, id});
    ready = found != state.units.end() && found->second.ready;
  }
  std::string text;  // asked for every unit at every show: built in one piece
  // The fixed parts need 2 characters for the opening, 6 for the arrow part and at most 5 for
  // "false", 13 in all, so 14 avoids a second allocation.
  text.reserve(call.size() + id.size() + 14);
  text.append(call).append("(\"").append(id).append("\") -> ").append(Flag(ready));
  Call(state, text);
  return ready;
}

// What a phone does while another screen covers the game, and when it is gone again.
void Cover() {
  // Focus goes first and the pause follows; Uncover undoes the two in the reverse order.
  engine::Engine& engine = engine::Engine::Get();
  engine.SetApplicationFocused(false);
  engine.SetApplicationPaused(true);
}
void Uncover() {
  engine::Engine& engine = engine::Engine::Get();
  engine.SetApplicationPaused(false);
  engine.SetApplicationFocused(true);
}

// Ends the unit's show: `show` 0 closes whatever it shows. False when it shows nothing (or
// another show than the one asked for).
bool CloseShow(MaxState& state, AdFormat format, const std::string& id, std::uint64_t show) {
  ShowPlan plan;
  {
    std::lock_guard lock(state.mutex);
    auto found = state.units.find({format, id});
    if (found == state.units.end()) return false;
    Unit& unit = found->second;
    // A close scheduled for show 1 may fire after a test closed that show and show 2 came up; 1 is
    // not 2, so show 2 stays. Show numbers start at 1, which leaves 0 free to mean any show.
    if (!unit.displayed || (show != 0 && unit.show != show)) return false;
    // The show is ended in the state before its callbacks go out, so a listener of the Hidden
    // event can start the next show without being told that another ad is showing.
    unit.displayed = false;
    state.fullscreenShowing = false;
    plan = unit.plan;
  }
  const bool rewarded = format == AdFormat::Rewarded;
  // Both reward cases use the show's delivery, as Hidden does, so the order of the Answer calls is
  // the order in which listeners are called.
  if (rewarded && plan.reward == RewardTiming::BeforeHidden) {
    Answer(state, plan.delivery, format, AdEvent::ReceivedReward, id, plan.info, {}, plan.granted);
  }
  Answer(state, plan.delivery, format, AdEvent::Hidden, id, plan.info);
  if (rewarded && plan.reward == RewardTiming::AfterHidden) {
    Answer(state, plan.delivery, format, AdEvent::ReceivedReward, id, plan.info, {}, plan.granted);
  }
  // The game resumes after the answers are given. With main-thread delivery the listeners have run
  // by now, still under the pause; with the AppLovin thread they may run later.
  Uncover();
  return true;
}

// Maps the reward field to a timing. An unknown word is logged and treated as "before", the same
// as a missing field.
RewardTiming ReadRewardTiming(const json& entry, const std::string& name) {
  const std::string timing = Field<std::string>(entry, name, "reward", "before");
  if (timing == "before") return RewardTiming::BeforeHidden;
  if (timing == "after") return RewardTiming::AfterHidden;
  if (timing == "none") return RewardTiming::None;
  LogBadField(kAppLovin, name, "reward", timing);
  return RewardTiming::BeforeHidden;
}

// Runs a show in three steps: it takes the ad and settles any failure at once, displays after the
// show's delay, and closes after the duration. What the later steps need travels in the plan and
// the show number.
void ShowFullscreen(AdFormat format, const std::string& call, const std::string& id, const std::string& placement,
                    const std::string& customData) {
  MaxState& state = State();
  std::string text;  // made for every show: built in one piece
  // The 12 are the brackets, quotes and separators: 2 + 4 + 4 + 2.
  text.reserve(call.size() + id.size() + placement.size() + customData.size() + 12);
  text.append(call).append("(\"").append(id).append("\", \"").append(placement).append("\", \"");
  text.append(customData).append("\")");
  Call(state, text);
  Operation show = UnitOperation(state, SharedBehaviour(kAppLovin), format, id, "show");
  ThrowIfScripted(show, call);
  const std::string name = EntryName(format, id, "show");

  std::optional<ErrorInfo> failure;
  ShowPlan plan;
  plan.delivery = show.delivery;
  std::uint64_t showNumber = 0;
  {
    std::lock_guard lock(state.mutex);
    Unit& unit = state.UnitOf(format, id);
    // Taken before the checks, so a failure carries the ad when one was ready and otherwise just
    // the unit's id and format.
    plan.info = unit.ready ? unit.ad : Bare(format, id);
    // The load had no placement to give, so the one named by this show is put in.
    plan.info.Placement = placement;
    // A unit without an ad is told so even while another ad is up. In this case and the next one
    // the unit's readiness is left alone, so an ad refused because of another show can be shown
    // later.
    if (!unit.ready) {
      failure = ErrorInfo{ErrorCode::AdNotReady, "No ad is ready for the unit"};
    } else if (state.fullscreenShowing) {
      failure = ErrorInfo{ErrorCode::AdAlreadyShowing, "Another fullscreen ad is showing"};
    } else {
      unit.ready = false;  // the ad is used up by its show, whether it displays or not
      if (show.outcome == Outcome::Fail) {
        failure = ScriptedError(show, format, id, "show", ErrorCode::DisplayFailed, "The ad failed to display");
      } else {
        // Reserves the screen for this show during its delay; CloseShow releases it.
        state.fullscreenShowing = true;
        showNumber = ++unit.show;
      }
    }
  }
  // A failure is answered right away, without the show's delay, and the game is not paused for it.
  if (failure) {
    Answer(state, show.delivery, format, AdEvent::DisplayFailed, id, plan.info, *failure);
    return;
  }
  // Read after the failure has returned, so bad reward or duration fields are logged just for
  // shows that go ahead.
  plan.reward = ReadRewardTiming(show.entry, name);
  plan.granted.Label = Field<std::string>(show.entry, name, "rewardLabel", "coins");
  plan.granted.Amount = Field<int>(show.entry, name, "rewardAmount", 1);
  const double duration = Field<double>(show.entry, name, "durationSeconds", 5.0);
  const bool click = Field<bool>(show.entry, name, "click", false);

  After(show.delaySeconds, [&state, format, id, plan, showNumber, duration, click] {
    {
      std::lock_guard lock(state.mutex);
      Unit& unit = state.UnitOf(format, id);
      // From here a close can find the show. During the delay CloseShow sees displayed as false
      // and does nothing.
      unit.displayed = true;
      unit.plan = plan;
    }
    // The game is covered before Displayed goes out, so its listeners find the pause already in
    // force.
    Cover();
    Answer(state, plan.delivery, format, AdEvent::Displayed, id, plan.info);
    Answer(state, plan.delivery, format, AdEvent::RevenuePaid, id, plan.info);
    if (click) Answer(state, plan.delivery, format, AdEvent::Clicked, id, plan.info);
    // A negative duration schedules no close: the ad stays up until MaxSdkTesting::Close ends it.
    if (duration >= 0) {
      After(duration, [&state, format, id, showNumber] { CloseShow(state, format, id, showNumber); });
    }
  });
}

// --- Ad views (banner, MREC) ------------------------------------------------------------------

double RefreshSeconds(const json& behaviour, AdFormat format, const std::string& id) {
  // Zero, the default, means no refresh. The unit's value replaces the format's: with 30 for the
  // format and 10 for the unit the result is 10, and a unit can switch refreshing off with 0.
  double seconds = 0;
  const std::string name = std::string(FormatKey(format)) + " \"" + id + "\"";
  const json* common = Find(behaviour, std::string("formats/") + FormatKey(format));
  if (common && common->is_object()) seconds = Field<double>(*common, name, "refreshSeconds", seconds);
  const json* units = Find(behaviour, "units");
  if (units && units->is_object()) {
    auto unit = units->find(id);
    if (unit != units->end() && unit->is_object()) seconds = Field<double>(*unit, name, "refreshSeconds", seconds);
  }
  return seconds;
}

// One fill of the view `view` of the unit; with `refreshing`, the next one follows while the view lasts.
void Fill(MaxState& state, AdFormat format, const std::string& id, std::uint64_t view, bool refreshing) {
  // Read again at each fill, so a changed behaviour file takes effect at the next refresh of a
  // running view.
  const std::shared_ptr<const json> behaviour = SharedBehaviour(kAppLovin);
  const Operation load = UnitOperation(state, behaviour, format, id, "load");
  std::string placement;
  {
    std::lock_guard lock(state.mutex);
    // Copied now, so a placement set during the load's delay appears from the next fill on.
    placement = state.UnitOf(format, id).placement;
  }
  const std::optional<ErrorInfo> failure = LoadFailure(state, load, format, id);
  const AdInfo info = failure ? Bare(format, id) : FillFrom(load, format, id, placement);
  After(load.delaySeconds, [&state, format, id, view, info, failure, delivery = load.delivery] {
    bool pay = false;
    {
      std::lock_guard lock(state.mutex);
      Unit& unit = state.UnitOf(format, id);
      if (!unit.created || unit.view != view) return;  // destroyed meanwhile: nothing arrives
      if (!failure) {
        unit.filled = true;
        unit.ad = info;
        // An impression is paid when it is seen. A fill that reaches a visible view pays at once;
        // one that reaches a hidden view is marked unpaid, and the next ShowView pays it.
        unit.paid = pay = unit.visible;
      }
    }
    // The unit was not touched, so a view filled earlier keeps that ad and can still be shown with
    // it.
    if (failure) {
      Answer(state, delivery, format, AdEvent::LoadFailed, id, info, *failure);
      return;
    }
    Answer(state, delivery, format, AdEvent::Loaded, id, info);
    if (pay) Answer(state, delivery, format, AdEvent::RevenuePaid, id, info);
  });
  const double refresh = refreshing ? RefreshSeconds(*behaviour, format, id) : 0;
  if (refresh > 0) {
    // The next fill is timed from the start of this one and comes whether this one succeeds or
    // fails: a delay of 0.5 s and a refresh of 10 s start it after 10.5 s.
    After(load.delaySeconds + refresh, [&state, format, id, view] {
      {
        std::lock_guard lock(state.mutex);
        const Unit& unit = state.UnitOf(format, id);
        // Ends the chain when the view was destroyed or created anew; a new view has another
        // number and a chain of its own.
        if (!unit.created || unit.view != view) return;
      }
      // The lock is released before this call, since Fill takes it again.
      Fill(state, format, id, view, true);
    });
  }
}

// Creates or recreates an ad view and starts its chain of fills. Either a position or the
// coordinates x and y place it.
void CreateView(AdFormat format, const std::string& call, const std::string& id,
                std::optional<MaxSdkBase::AdViewPosition> position, float x, float y) {
  MaxState& state = State();
  Call(state, call);
  const Operation load = UnitOperation(state, SharedBehaviour(kAppLovin), format, id, "load");
  // A scripted throw of the load reaches the caller here, before the unit is reset; Fill has no
  // such check.
  ThrowIfScripted(load, call);
  std::uint64_t view;
  {
    std::lock_guard lock(state.mutex);
    Unit& unit = state.UnitOf(format, id);
    unit.created = true;
    // A view starts hidden and empty, so its first fill earns nothing until ShowView has been
    // called.
    unit.filled = unit.paid = unit.visible = false;
    // A new view starts from the SDK's defaults; what it is told next goes to it.
    unit.width.reset();
    unit.extraParameters.clear();
    unit.background = {};
    unit.customData.clear();
    unit.placement.clear();
    unit.position = position;
    unit.x = x;
    unit.y = y;
    // The new number cuts off fills and refreshes still pending for an earlier view of the same
    // id.
    view = ++unit.view;
  }
  Fill(state, format, id, view, true);
}

// Makes a created view visible, pays a fill that has not been paid yet, and plays the scripted
// click and expansion if there is an ad to click.
void ShowView(AdFormat format, const std::string& call, const std::string& id) {
  MaxState& state = State();
  Call(state, call + "(" + Quoted(id) + ")");
  const Operation show = UnitOperation(state, SharedBehaviour(kAppLovin), format, id, "show");
  const std::string name = EntryName(format, id, "show");
  bool pay = false;
  bool filled;
  AdInfo info;
  {
    std::lock_guard lock(state.mutex);
    Unit& unit = state.UnitOf(format, id);
    // Showing before creation is recorded as a call but has no effect, and a view created
    // afterwards still starts hidden.
    if (!unit.created) return;
    unit.visible = true;
    filled = unit.filled;
    // With a fill that arrived while hidden, the first show pays and marks it; hide and show
    // again, and paid is true, so nothing more is paid until the next fill.
    pay = unit.filled && !unit.paid;
    if (pay) unit.paid = true;
    info = unit.ad;
  }
  if (pay) Answer(state, show.delivery, format, AdEvent::RevenuePaid, id, info);
  // An empty view has no ad to click or expand. It is visible now, though, so the coming fill will
  // pay.
  if (!filled) return;
  if (Field<bool>(show.entry, name, "click", false)) Answer(state, show.delivery, format, AdEvent::Clicked, id, info);
  if (Field<bool>(show.entry, name, "expand", false)) {
    // Expansion and collapse are sent as a pair with no time between them.
    Answer(state, show.delivery, format, AdEvent::Expanded, id, info);
    Answer(state, show.delivery, format, AdEvent::Collapsed, id, info);
  }
}

// Leaves the fill, its payment mark and the view number alone, so refreshes go on while the view
// is hidden.
void HideView(AdFormat format, const std::string& call, const std::string& id) {
  MaxState& state = State();
  Call(state, call + "(" + Quoted(id) + ")");
  std::lock_guard lock(state.mutex);
  state.UnitOf(format, id).visible = false;
}

// The unit stays in the map with its view number raised, so pending fills no longer match.
// Removing it would start the count again, and an old fill could match a later view.
void DestroyView(AdFormat format, const std::string& call, const std::string& id) {
  MaxState& state = State();
  Call(state, call + "(" + Quoted(id) + ")");
  std::lock_guard lock(state.mutex);
  Unit& unit = state.UnitOf(format, id);
  unit.created = unit.visible = unit.filled = unit.paid = false;
  ++unit.view;
}

// Records the call, then applies the change under the lock. The change runs before this returns,
// so callers can capture their arguments by reference, but it must not call anything that takes
// the state's mutex.
template <class Change>
void ChangeView(AdFormat format, const std::string& call, const std::string& id, Change change) {
  MaxState& state = State();
  Call(state, call);
  std::lock_guard lock(state.mutex);
  change(state.UnitOf(format, id));
}

// A screen to measure by when the behaviour file gives none: 1080 by 2400 pixels at a density of
// 2.75 is about 393 by 873 in layout units.
struct Geometry {
  float density = 2.75f;
  float adaptiveBannerHeight = 60;
  float widthPixels = 1080;
  float heightPixels = 2400;
};

Geometry ReadGeometry() {
  Geometry geometry;
  const json entry = Section(*SharedBehaviour(kAppLovin), "geometry");
  if (!entry.is_object()) return geometry;
  // Zero and negative sizes are logged and replaced by the default. The density is a divisor in
  // GetBannerLayout, so it must not be zero.
  auto positive = [&entry](const char* field, float fallback) {
    const float value = Field<float>(entry, "geometry", field, fallback);
    if (value > 0) return value;
    LogBadField(kAppLovin, "geometry", field, value);
    return fallback;
  };
  geometry.density = positive("screenDensity", geometry.density);
  geometry.adaptiveBannerHeight = positive("adaptiveBannerHeight", geometry.adaptiveBannerHeight);
  geometry.widthPixels = positive("screenWidthPixels", geometry.widthPixels);
  geometry.heightPixels = positive("screenHeightPixels", geometry.heightPixels);
  return geometry;
}

}  // namespace

// --- Text forms -------------------------------------------------------------------------------

std::string ToString(ErrorCode code) {
  switch (code) {
    case ErrorCode::Unspecified: return "Unspecified";
    case ErrorCode::NoFill: return "NoFill";
    case ErrorCode::NetworkError: return "NetworkError";
    case ErrorCode::NetworkTimeout: return "NetworkTimeout";
    case ErrorCode::NotInitialized: return "NotInitialized";
    case ErrorCode::AdNotReady: return "AdNotReady";
    case ErrorCode::AdAlreadyShowing: return "AdAlreadyShowing";
    case ErrorCode::DisplayFailed: return "DisplayFailed";
  }
  // Reached by a code outside the enumeration, such as one scripted in the behaviour file.
  return std::to_string(static_cast<int>(code));
}

std::string ToString(MaxSdkBase::ConsentDialogState state) {
  switch (state) {
    case MaxSdkBase::ConsentDialogState::Unknown: return "Unknown";
    case MaxSdkBase::ConsentDialogState::Applies: return "Applies";
    case MaxSdkBase::ConsentDialogState::DoesNotApply: return "DoesNotApply";
  }
  return "Unknown";
}

std::string AdInfo::ToString() const {
  return "[AdInfo adUnitIdentifier: " + AdUnitIdentifier + ", adFormat: " + AdFormat + ", networkName: " + NetworkName +
         ", networkPlacement: " + NetworkPlacement + ", placement: " + Placement + ", creativeIdentifier: " +
         CreativeIdentifier + ", revenue: " + Number(Revenue) +
         ", waterfallLatencyMillis: " + std::to_string(WaterfallInfo.LatencyMillis) + "]";
}

std::string ErrorInfo::ToString() const {
  // The namespace has to be named: within this member, plain ToString would find the member itself
  // and not the function for codes.
  return "[ErrorInfo code: " + std::to_string(static_cast<int>(Code)) + " (" + applovin::ToString(Code) +
         "), message: " + Message + "]";
}

std::string Reward::ToString() const {
  return "[Reward label: " + Label + ", amount: " + std::to_string(Amount) + "]";
}

// --- Callback lists ---------------------------------------------------------------------------

CallbackList<SdkConfiguration>& MaxSdkCallbacks::OnSdkInitializedEvent() { return State().sdkInitialized; }
// These give the engine's own lists by reference, so a subscription made through them reaches the
// list that RaiseEvent raises.
AdViewCallbacks& MaxSdkCallbacks::Banner() { return State().banner; }
AdViewCallbacks& MaxSdkCallbacks::MRec() { return State().mrec; }
FullscreenCallbacks& MaxSdkCallbacks::Interstitial() { return State().interstitial; }
RewardedCallbacks& MaxSdkCallbacks::Rewarded() { return State().rewarded; }
FullscreenCallbacks& MaxSdkCallbacks::AppOpen() { return State().appOpen; }

// --- The start ------------------------------------------------------------------------------

std::string MaxSdk::Version() { return "0.9.0-standin"; }

void MaxSdk::SetVerboseLogging(bool enabled) {
  MaxState& state = State();
  Call(state, "SetVerboseLogging(" + Flag(enabled) + ")");
  std::lock_guard lock(state.mutex);
  state.verboseLogging = enabled;
}

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
  MaxState& state = State();
  // The key is a secret of the app: the log shows only whether one was given.
  Call(state, std::string("SetSdkKey(") + (sdkKey.empty() ? "empty" : "a key of " + std::to_string(sdkKey.size()) +
                                                                         " characters") + ")");
  std::lock_guard lock(state.mutex);
  state.sdkKey = sdkKey;
}

// Reads the script, refuses a repeated start, settles the result and delivers it after the delay.
// The state changes in the delivery, so IsInitialized stays false until then.
void MaxSdk::InitializeSdk() {
  MaxState& state = State();
  Call(state, "InitializeSdk()");
  const json behaviour = LoadBehaviour(kAppLovin);
  const Operation start = ReadOperation(kAppLovin, behaviour, "initialize");
  // Done before starting is set, so after a scripted throw the start can be tried again.
  ThrowIfScripted(start, "InitializeSdk");
  SdkConfiguration configuration;
  bool hasKey;
  {
    std::lock_guard lock(state.mutex);
    // An ignored start gets no event of its own. A failed start is not ignored when repeated,
    // because its answer leaves both flags false.
    if (state.starting || state.initialized) {
      engine::Log::Info(kAppLovin.tag, "InitializeSdk() ignored: the SDK is started already");
      return;
    }
    state.starting = true;
    hasKey = !state.sdkKey.empty();
  }
  if (!hasKey) engine::Log::Error(kAppLovin.tag, "InitializeSdk() without an SDK key: the start fails");
  // The script alone is not enough: without a key the start is answered as failed even when the
  // result says succeed.
  configuration.IsSuccessfullyInitialized = start.outcome == Outcome::Succeed && hasKey;
  configuration.CountryCode = Field<std::string>(start.entry, "initialize", "countryCode", "US");
  // An unknown word is logged and leaves the configuration's own default in place.
  const std::string dialog = Field<std::string>(start.entry, "initialize", "consentDialogState", "Unknown");
  if (dialog == "Applies") configuration.ConsentDialogState = ConsentDialogState::Applies;
  else if (dialog == "DoesNotApply") configuration.ConsentDialogState = ConsentDialogState::DoesNotApply;
  else if (dialog != "Unknown") LogBadField(kAppLovin, "initialize", "consentDialogState", dialog);

  After(start.delaySeconds, [&state, configuration, delivery = start.delivery] {
    const std::string answer = "OnSdkInitializedEvent(IsSuccessfullyInitialized " +
                               Flag(configuration.IsSuccessfullyInitialized) + ", ConsentDialogState " +
                               ToString(configuration.ConsentDialogState) + ", CountryCode " +
                               Quoted(configuration.CountryCode) + ")";
    Deliver(state, delivery, answer, [&state, configuration] {
      {
        std::lock_guard lock(state.mutex);
        // Written before the event is raised, so a listener can load ads from inside it without
        // getting NotInitialized.
        state.starting = false;
        state.initialized = configuration.IsSuccessfullyInitialized;
        state.configuration = configuration;
      }
      // The lock is released by now; loads made by a listener take it themselves.
      detail::CallbackAccess::Raise(state.sdkInitialized, configuration);
    });
  });
}

bool MaxSdk::IsInitialized() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.initialized;
}

// Gives a default record until the start has been answered, and the answered one after that, also
// when the start failed.
SdkConfiguration MaxSdk::GetSdkConfiguration() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.configuration;
}

void MaxSdk::SetUserId(const std::string& userId) {
  MaxState& state = State();
  Call(state, "SetUserId(" + Quoted(userId) + ")");
  std::lock_guard lock(state.mutex);
  state.userId = userId;
}

void MaxSdk::SetMuted(bool muted) {
  MaxState& state = State();
  Call(state, "SetMuted(" + Flag(muted) + ")");
  std::lock_guard lock(state.mutex);
  state.muted = muted;
}

void MaxSdk::SetHasUserConsent(bool hasUserConsent) {
  MaxState& state = State();
  Call(state, "SetHasUserConsent(" + Flag(hasUserConsent) + ")");
  std::lock_guard lock(state.mutex);
  state.hasUserConsent = hasUserConsent;
}

void MaxSdk::SetCreativeDebuggerEnabled(bool enabled) {
  MaxState& state = State();
  Call(state, "SetCreativeDebuggerEnabled(" + Flag(enabled) + ")");
  std::lock_guard lock(state.mutex);
  state.creativeDebugger = enabled;
}

void MaxSdk::ShowMediationDebugger() {
  MaxState& state = State();
  Call(state, "ShowMediationDebugger()");
  std::lock_guard lock(state.mutex);
  // Counting is the whole effect: no ad is involved, and the game is neither covered nor paused.
  ++state.debuggerShows;
}

// --- Banners ----------------------------------------------------------------------------------

void MaxSdk::CreateBanner(const std::string& adUnitIdentifier, BannerPosition bannerPosition) {
  CreateView(AdFormat::Banner,
             "CreateBanner(" + Quoted(adUnitIdentifier) + ", " + std::to_string(static_cast<int>(bannerPosition)) + ")",
             adUnitIdentifier, bannerPosition, 0, 0);
}

// Passing no position makes GetBannerLayout return these coordinates as they are.
void MaxSdk::CreateBanner(const std::string& adUnitIdentifier, float x, float y) {
  CreateView(AdFormat::Banner, "CreateBanner(" + Quoted(adUnitIdentifier) + ", " + Number(x) + ", " + Number(y) + ")",
             adUnitIdentifier, std::nullopt, x, y);
}

void MaxSdk::SetBannerWidth(const std::string& adUnitIdentifier, float width) {
  ChangeView(AdFormat::Banner, "SetBannerWidth(" + Quoted(adUnitIdentifier) + ", " + Number(width) + ")",
             adUnitIdentifier, [width](Unit& unit) { unit.width = width; });
}

// A key set twice keeps the later value. GetBannerLayout looks at "adaptive_banner"; other keys
// are stored and logged.
void MaxSdk::SetBannerExtraParameter(const std::string& adUnitIdentifier, const std::string& key,
                                     const std::string& value) {
  ChangeView(AdFormat::Banner,
             "SetBannerExtraParameter(" + Quoted(adUnitIdentifier) + ", " + Quoted(key) + ", " + Quoted(value) + ")",
             adUnitIdentifier, [&key, &value](Unit& unit) { unit.extraParameters[key] = value; });
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitIdentifier, Color color) {
  ChangeView(AdFormat::Banner,
             "SetBannerBackgroundColor(" + Quoted(adUnitIdentifier) + ", RGBA(" + Number(color.r) + ", " +
                 Number(color.g) + ", " + Number(color.b) + ", " + Number(color.a) + "))",
             adUnitIdentifier, [color](Unit& unit) { unit.background = color; });
}

void MaxSdk::SetBannerCustomData(const std::string& adUnitIdentifier, const std::string& customData) {
  ChangeView(AdFormat::Banner, "SetBannerCustomData(" + Quoted(adUnitIdentifier) + ", " + Quoted(customData) + ")",
             adUnitIdentifier, [&customData](Unit& unit) { unit.customData = customData; });
}

void MaxSdk::SetBannerPlacement(const std::string& adUnitIdentifier, const std::string& placement) {
  ChangeView(AdFormat::Banner, "SetBannerPlacement(" + Quoted(adUnitIdentifier) + ", " + Quoted(placement) + ")",
             adUnitIdentifier, [&placement](Unit& unit) { unit.placement = placement; });
}

void MaxSdk::ShowBanner(const std::string& adUnitIdentifier) { ShowView(AdFormat::Banner, "ShowBanner", adUnitIdentifier); }
void MaxSdk::HideBanner(const std::string& adUnitIdentifier) { HideView(AdFormat::Banner, "HideBanner", adUnitIdentifier); }
void MaxSdk::DestroyBanner(const std::string& adUnitIdentifier) {
  DestroyView(AdFormat::Banner, "DestroyBanner", adUnitIdentifier);
}

// Works out where the banner lies from the scripted screen and the unit's settings. The numbers
// are pixels divided by density: 1080 / 2.75 is about 392.7 wide and 2400 / 2.75 about 872.7 high.
MaxSdkBase::Rect MaxSdk::GetBannerLayout(const std::string& adUnitIdentifier) {
  MaxState& state = State();
  const Geometry geometry = ReadGeometry();
  const float screenWidth = geometry.widthPixels / geometry.density;
  const float screenHeight = geometry.heightPixels / geometry.density;
  Rect rect;
  {
    std::lock_guard lock(state.mutex);
    const Unit& unit = state.UnitOf(AdFormat::Banner, adUnitIdentifier);
    // A banner that was not created, or was destroyed, leaves the rectangle at its defaults.
    if (unit.created) {
      auto adaptive = unit.extraParameters.find("adaptive_banner");
      // Banners are adaptive unless told otherwise: a missing parameter and any value but exactly
      // "false" give the adaptive height.
      const bool isAdaptive = adaptive == unit.extraParameters.end() || adaptive->second != "false";
      rect.width = unit.width.value_or(screenWidth);
      rect.height = isAdaptive ? geometry.adaptiveBannerHeight : kBannerHeight;
      if (!unit.position) {
        rect.x = unit.x;
        rect.y = unit.y;
      } else {
        // Column and row (0 start, 1 middle, 2 end) of each position, in the enumeration's order.
        constexpr int kColumn[] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
        constexpr int kRow[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
        // Clamped because it indexes the two tables of nine entries.
        const int position = std::clamp(static_cast<int>(*unit.position), 0, 8);
        const int column = kColumn[position];
        const int row = kRow[position];
        // Position 7 is column 1, row 2. A width of 320 on the 392.7 screen gives x = (392.7 -
        // 320) / 2, about 36.4, and a height of 60 gives y = 872.7 - 60, about 812.7.
        rect.x = column == 0 ? 0 : column == 1 ? (screenWidth - rect.width) / 2 : screenWidth - rect.width;
        rect.y = row == 0 ? 0 : row == 1 ? (screenHeight - rect.height) / 2 : screenHeight - rect.height;
      }
    }
  }
  // Recorded after the lock's scope, since Call takes the same mutex and would otherwise deadlock.
  Call(state, "GetBannerLayout(" + Quoted(adUnitIdentifier) + ") -> (" + Number(rect.x) + ", " + Number(rect.y) +
                  ", " + Number(rect.width) + ", " + Number(rect.height) + ")");
  return rect;
}

// --- MRECs ------------------------------------------------------------------------------------

void MaxSdk::CreateMRec(const std::string& adUnitIdentifier, AdViewPosition mrecPosition) {
  // An MREC shares the banner's path for creation, fills and payment; the format picks its
  // behaviour entries and its callback lists.
  CreateView(AdFormat::MRec,
             "CreateMRec(" + Quoted(adUnitIdentifier) + ", " + std::to_string(static_cast<int>(mrecPosition)) + ")",
             adUnitIdentifier, mrecPosition, 0, 0);
}

void MaxSdk::SetMRecCustomData(const std::string& adUnitIdentifier, const std::string& customData) {
  ChangeView(AdFormat::MRec, "SetMRecCustomData(" + Quoted(adUnitIdentifier) + ", " + Quoted(customData) + ")",
             adUnitIdentifier, [&customData](Unit& unit) { unit.customData = customData; });
}

void MaxSdk::SetMRecPlacement(const std::string& adUnitIdentifier, const std::string& placement) {
  ChangeView(AdFormat::MRec, "SetMRecPlacement(" + Quoted(adUnitIdentifier) + ", " + Quoted(placement) + ")",
             adUnitIdentifier, [&placement](Unit& unit) { unit.placement = placement; });
}

void MaxSdk::ShowMRec(const std::string& adUnitIdentifier) { ShowView(AdFormat::MRec, "ShowMRec", adUnitIdentifier); }
void MaxSdk::HideMRec(const std::string& adUnitIdentifier) { HideView(AdFormat::MRec, "HideMRec", adUnitIdentifier); }
void MaxSdk::DestroyMRec(const std::string& adUnitIdentifier) { DestroyView(AdFormat::MRec, "DestroyMRec", adUnitIdentifier); }

// --- Fullscreen -------------------------------------------------------------------------------

void MaxSdk::LoadInterstitial(const std::string& adUnitIdentifier) {
  LoadFullscreen(AdFormat::Interstitial, "LoadInterstitial", adUnitIdentifier);
}
bool MaxSdk::IsInterstitialReady(const std::string& adUnitIdentifier) {
  return IsReady(AdFormat::Interstitial, "IsInterstitialReady", adUnitIdentifier);
}
void MaxSdk::ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement,
                              const std::string& customData) {
  // The custom data is recorded with the call and goes no further: the ad in the callbacks carries
  // the placement but not this text.
  ShowFullscreen(AdFormat::Interstitial, "ShowInterstitial", adUnitIdentifier, placement, customData);
}
void MaxSdk::LoadRewardedAd(const std::string& adUnitIdentifier) {
  LoadFullscreen(AdFormat::Rewarded, "LoadRewardedAd", adUnitIdentifier);
}
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitIdentifier) {
  return IsReady(AdFormat::Rewarded, "IsRewardedAdReady", adUnitIdentifier);
}
void MaxSdk::ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement,
                            const std::string& customData) {
  ShowFullscreen(AdFormat::Rewarded, "ShowRewardedAd", adUnitIdentifier, placement, customData);
}
void MaxSdk::LoadAppOpenAd(const std::string& adUnitIdentifier) {
  LoadFullscreen(AdFormat::AppOpen, "LoadAppOpenAd", adUnitIdentifier);
}
bool MaxSdk::IsAppOpenAdReady(const std::string& adUnitIdentifier) {
  return IsReady(AdFormat::AppOpen, "IsAppOpenAdReady", adUnitIdentifier);
}
void MaxSdk::ShowAppOpenAd(const std::string& adUnitIdentifier, const std::string& placement,
                           const std::string& customData) {
  ShowFullscreen(AdFormat::AppOpen, "ShowAppOpenAd", adUnitIdentifier, placement, customData);
}

// --- Screen -----------------------------------------------------------------------------------

float MaxSdkUtils::GetScreenDensity() {
  const float density = ReadGeometry().density;
  Call(State(), "GetScreenDensity() -> " + Number(density));
  return density;
}

float MaxSdkUtils::GetAdaptiveBannerHeight(float width) {
  // The height comes from the behaviour file whatever the width; the width is just logged.
  const float height = ReadGeometry().adaptiveBannerHeight;
  Call(State(), "GetAdaptiveBannerHeight(" + Number(width) + ") -> " + Number(height));
  return height;
}

// --- Tests and tools --------------------------------------------------------------------------

std::vector<std::string> MaxSdkTesting::calls() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  // A copy, so the caller can go through it while other threads add calls.
  return state.calls;
}

void MaxSdkTesting::ClearCalls() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  state.calls.clear();
}

std::string MaxSdkTesting::sdkKey() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.sdkKey;
}

bool MaxSdkTesting::verboseLogging() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.verboseLogging;
}

std::optional<std::string> MaxSdkTesting::userId() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.userId;
}

std::optional<bool> MaxSdkTesting::muted() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.muted;
}

std::optional<bool> MaxSdkTesting::hasUserConsent() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.hasUserConsent;
}

std::optional<bool> MaxSdkTesting::creativeDebuggerEnabled() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.creativeDebugger;
}

int MaxSdkTesting::mediationDebuggerShows() {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  return state.debuggerShows;
}

bool MaxSdkTesting::IsShowing(const std::string& adUnitId) {
  MaxState& state = State();
  std::lock_guard lock(state.mutex);
  // The id may exist under several formats, so the units are searched by id alone. A fullscreen ad
  // counts while displayed, and an ad view while created and visible, even before it has a fill.
  for (const auto& [key, unit] : state.units) {
    if (key.second == adUnitId && (unit.displayed || (unit.created && unit.visible))) return true;
  }
  return false;
}

bool MaxSdkTesting::Close(const std::string& adUnitId) {
  MaxState& state = State();
  // Tries the fullscreen formats in turn and stops at the first that closes; fullscreenShowing
  // lets no more than one be up at a time. A show still in its delay is not closed, and the result
  // is false.
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    if (CloseShow(state, format, adUnitId, 0)) return true;
  }
  return false;
}

bool MaxSdkTesting::Refresh(AdFormat format, const std::string& adUnitId) {
  MaxState& state = State();
  std::uint64_t view;
  {
    std::lock_guard lock(state.mutex);
    auto found = state.units.find({format, adUnitId});
    // Refuses fullscreen formats, unknown ids and destroyed views. The lookup uses find, so a
    // refused refresh adds no unit.
    if (!IsAdView(format) || found == state.units.end() || !found->second.created) return false;
    view = found->second.view;
  }
  // Refreshing is off because the view already has its own chain; another would double the rate of
  // fills. The lock is released first, as Fill takes it.
  Fill(state, format, adUnitId, view, false);
  return true;
}

bool MaxSdkTesting::Raise(AdFormat format, AdEvent event, const std::string& adUnitId, const AdInfo& info,
                          const ErrorInfo& error, const Reward& reward, Delivery delivery) {
  // An event the format has no list for is refused here, before Answer could log a callback that
  // nobody gets.
  if (!HasEvent(format, event)) return false;
  // Raises the event with the given data and leaves the units as they are: a Loaded event sent
  // this way does not make an ad ready.
  Answer(State(), delivery, format, event, adUnitId, info, error, reward);
  return true;
}

}  // namespace vendor::applovin
