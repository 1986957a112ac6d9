// The attribution SDK, answered as the behaviour file says and remembering what it was told.

#include "platform/standins/adjust/Adjust.h"

#include <mutex>

#include "platform/engine/EngineLocal.h"
#include "platform/standins/core/VendorThread.h"

namespace vendor::adjust {
namespace {

struct AdjustState {
  std::mutex mutex;
  std::optional<AdjustConfig> config;
  std::vector<std::string> deeplinks;
  std::vector<bool> measurementConsents;
  std::vector<AdjustThirdPartySharing> sharings;
  std::vector<AdjustEvent> events;
  std::vector<AdjustAdRevenue> adRevenues;
  std::optional<std::string> pushToken;
  bool offline = false;
  int pauses = 0;
  int resumes = 0;
  VendorThread thread{kAdjust};  // last: joined first, before what its answers touch goes
};

// One state per engine, so a new engine starts with no config and empty lists.
AdjustState& State() { return engine::EngineLocal<AdjustState>::Get(); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Flag(bool value) { return value ? "true" : "false"; }

// Reads an optional string field: missing, null and non-string values all come back as nullopt, so
// a hand-written behaviour file can't make the conversion throw.
std::optional<std::string> Text(const nlohmann::json& record, const char* field) {
  const auto found = record.find(field);
  if (found == record.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The call's scripted operation; a scripted throw happens here.
Operation Scripted(std::string_view path, std::string_view call) {
  const Operation operation = ReadOperation(kAdjust, LoadBehaviour(kAdjust), path);
  // A throw without a message in the script names the call, as in "Adjust.TrackEvent failed".
  // Callers run this before they store anything, so a call that throws leaves the state as it was.
  if (operation.outcome == Outcome::Throw) {
    throw VendorError(operation.message.empty() ? std::string(call) + " failed" : operation.message);
  }
  return operation;
}

// The SDK's callbacks reach the game on the main thread, as the real SDK's per-frame queue does.
Operation OnMainThread(Operation operation) {
  // Overrides only the thread the script asked for; the operation's other settings, such as its
  // outcome, stay as read.
  operation.delivery = Delivery::MainThread;
  return operation;
}

}  // namespace

// Answers with the configured id on whichever thread the script names, so unlike the other
// callbacks it skips OnMainThread. It reads the operation and the id from one loaded behaviour,
// and needs no InitSdk first.
void Adjust::GetAdid(AdidCallback callback) {
  const nlohmann::json behaviour = LoadBehaviour(kAdjust);
  const Operation operation = ReadOperation(kAdjust, behaviour, "getAdid");
  LogCall(kAdjust, "Adjust.GetAdid()");
  if (operation.outcome == Outcome::Throw) {
    throw VendorError(operation.message.empty() ? "Adjust.GetAdid failed" : operation.message);
  }
  std::optional<std::string> adid;
  const nlohmann::json configured = Section(behaviour, "adid");
  // The type is checked before the conversion, which would throw on null. An empty string counts
  // as no id, and a scripted failure hides a configured one: adid "abc" with result "fail" answers
  // none.
  if (operation.outcome == Outcome::Succeed && configured.is_string() && !configured.get<std::string>().empty()) {
    adid = configured.get<std::string>();
  }
  std::string answer = "Adjust.GetAdid callback(" + (adid ? "\"" + *adid + "\"" : std::string("none")) + ")";
  // A failed lookup answers none too; the line says it failed, and why.
  if (operation.outcome == Outcome::Fail) {
    // Without a scripted message the line reads "callback(none) after a failed lookup: no
    // attribution id".
    answer += " after a failed lookup: " + (operation.message.empty() ? std::string("no attribution id") : operation.message);
  }
  // The closure owns the id and the callback, since it may run after this call has returned. An
  // empty callback is still scheduled and simply does nothing.
  State().thread.Deliver(operation, answer, [adid, callback = std::move(callback)] {
    if (callback) callback(adid);
  });
}

// Starts the SDK by storing the config, then schedules one session callback, success or failure. A
// second call replaces the config.
void Adjust::InitSdk(AdjustConfig config) {
  LogCall(kAdjust, "Adjust.InitSdk(appToken " + Quoted(config.AppToken) + ", environment " +
                       (config.Environment == AdjustEnvironment::Sandbox ? "sandbox" : "production") + ", logLevel " +
                       std::to_string(static_cast<int>(config.LogLevel)) + ", sendInBackground " +
                       Flag(config.IsSendingInBackgroundEnabled) + ", costData " +
                       Flag(config.IsCostDataInAttributionEnabled) + ", coppa " + Flag(config.IsCoppaComplianceEnabled) +
                       ", fbAppId " + Quoted(config.FbAppId) + ")");
  // A scripted throw leaves here, before the config is stored, so startedConfig() keeps what it
  // held. A scripted failure goes on and does store it.
  const Operation operation = Scripted("session", "Adjust.InitSdk");
  AdjustState& state = State();
  std::function<void()> session;
  if (operation.outcome == Outcome::Fail) {
    // Filled by position: message, timestamp, no adid, WillRetry true, no JSON response. The
    // timestamp is a fixed text, so runs give the same result.
    AdjustSessionFailure failure{operation.message.empty() ? "Session failed" : operation.message, "2026-01-01T00:00:00Z",
                                 std::nullopt, true, std::nullopt};
    // The delegate is copied out here because config is moved into the state below. A later
    // InitSdk therefore can't change who receives this session's answer.
    session = [callback = config.SessionFailureDelegate, failure] {
      if (callback) callback(failure);
    };
  } else {
    // The adid comes from the same top-level field that GetAdid uses, and is nullopt when that is
    // null or missing.
    AdjustSessionSuccess success{"Session tracked", "2026-01-01T00:00:00Z",
                                 Text(LoadBehaviour(kAdjust), "adid"), std::string("{}")};
    session = [callback = config.SessionSuccessDelegate, success] {
      if (callback) callback(success);
    };
  }
  {
    // Stored before the answer is scheduled, so a session callback that tracks an event finds the
    // SDK started. The block releases the lock before Deliver.
    std::lock_guard lock(state.mutex);
    state.config = std::move(config);
  }
  state.thread.Deliver(OnMainThread(operation), "session callback", std::move(session));
}

// Only logs and records the link; no callback follows and the SDK need not be started. Repeated
// links are kept in call order.
void Adjust::ProcessDeeplink(const AdjustDeeplink& deeplink) {
  LogCall(kAdjust, "Adjust.ProcessDeeplink(" + Quoted(deeplink.Deeplink) + ")");
  std::lock_guard lock(State().mutex);
  State().deeplinks.push_back(deeplink.Deeplink);
}

void Adjust::TrackMeasurementConsent(bool measurementConsent) {
  LogCall(kAdjust, "Adjust.TrackMeasurementConsent(" + Flag(measurementConsent) + ")");
  std::lock_guard lock(State().mutex);
  // Each answer is appended, not overwritten, so a test can see consent given and then withdrawn.
  State().measurementConsents.push_back(measurementConsent);
}

void Adjust::TrackThirdPartySharing(const AdjustThirdPartySharing& thirdPartySharing) {
  std::string call = "Adjust.TrackThirdPartySharing(";
  // Options appear as partner.key="value" and settings as partner.key=true, separated by spaces.
  // The maps sort by partner name, so the order partners were added in doesn't change the line.
  for (const auto& [partner, options] : thirdPartySharing.GranularOptions) {
    for (const auto& [key, value] : options) call += partner + "." + key + "=" + Quoted(value) + " ";
  }
  for (const auto& [partner, settings] : thirdPartySharing.PartnerSharingSettings) {
    for (const auto& [key, value] : settings) call += partner + "." + key + "=" + Flag(value) + " ";
  }
  // Drops the separator after the last entry. With no entries the last character is the opening
  // bracket and stays, giving "Adjust.TrackThirdPartySharing()".
  if (call.back() == ' ') call.pop_back();
  LogCall(kAdjust, call + ")");
  std::lock_guard lock(State().mutex);
  State().sharings.push_back(thirdPartySharing);
}

// Logs the event, records it, and schedules the success or failure callback of the started config.
void Adjust::TrackEvent(const AdjustEvent& adjustEvent) {
  std::string call = "Adjust.TrackEvent(" + Quoted(adjustEvent.EventToken);
  // std::to_string writes six decimals, so 4.99 USD is logged as "revenue 4.990000 USD". Fields
  // that were not set are left out of the line.
  if (adjustEvent.Revenue) call += ", revenue " + std::to_string(*adjustEvent.Revenue) + " " + adjustEvent.Currency;
  for (const auto& [key, value] : adjustEvent.CallbackParameters) call += ", " + key + "=" + Quoted(value);
  if (!adjustEvent.ProductId.empty()) call += ", productId " + Quoted(adjustEvent.ProductId);
  if (!adjustEvent.TransactionId.empty()) call += ", transactionId " + Quoted(adjustEvent.TransactionId);
  if (!adjustEvent.PurchaseToken.empty()) call += ", purchaseToken " + Quoted(adjustEvent.PurchaseToken);
  LogCall(kAdjust, call + ")");
  // Comes before the event is recorded: an event whose call throws is logged but does not show up
  // in trackedEvents().
  const Operation operation = Scripted("trackEvent", "Adjust.TrackEvent");
  AdjustState& state = State();
  std::function<void()> answer;
  {
    std::lock_guard lock(state.mutex);
    // Recorded ahead of the config check and whatever the outcome, so trackedEvents() also holds
    // events sent before InitSdk and events scripted to fail.
    state.events.push_back(adjustEvent);
    if (!state.config) return;  // a stopped SDK calls nobody back
    if (operation.outcome == Outcome::Fail) {
      AdjustEventFailure failure{operation.message.empty() ? "Event failed" : operation.message, std::nullopt,
                                 std::nullopt, adjustEvent.EventToken, std::nullopt, false, std::nullopt};
      // Copies the delegate while the lock is held; the closure later runs without the lock and
      // doesn't depend on the stored config, which another InitSdk may replace.
      answer = [callback = state.config->EventFailureDelegate, failure] {
        if (callback) callback(failure);
      };
    } else {
      AdjustEventSuccess success{"Event tracked", std::nullopt, std::nullopt, adjustEvent.EventToken, std::nullopt,
                                 std::string("{}")};
      answer = [callback = state.config->EventSuccessDelegate, success] {
        if (callback) callback(success);
      };
    }
  }
  state.thread.Deliver(OnMainThread(operation), "event callback " + Quoted(adjustEvent.EventToken), std::move(answer));
}

void Adjust::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
  // A missing revenue is logged as 0.000000, while the stored record keeps it empty.
  LogCall(kAdjust, "Adjust.TrackAdRevenue(" + Quoted(adRevenue.Source) + ", " +
                       std::to_string(adRevenue.Revenue.value_or(0)) + " " + adRevenue.Currency + ", network " +
                       Quoted(adRevenue.AdRevenueNetwork) + ", unit " + Quoted(adRevenue.AdRevenueUnit) +
                       ", placement " + Quoted(adRevenue.AdRevenuePlacement) + ")");
  std::lock_guard lock(State().mutex);
  State().adRevenues.push_back(adRevenue);
}

// Builds the attribution from the behaviour file's "attribution" object and delivers it on the
// main thread. The callback may never be called, so callers must not wait for it.
void Adjust::GetAttribution(std::function<void(const AdjustAttribution&)> callback) {
  LogCall(kAdjust, "Adjust.GetAttribution()");
  const Operation operation = Scripted("getAttribution", "Adjust.GetAttribution");
  if (operation.outcome == Outcome::Fail) return;  // the SDK never answers
  const nlohmann::json record = Section(LoadBehaviour(kAdjust), "attribution");
  if (!record.is_object()) return;  // no attribution yet: no answer
  AdjustAttribution attribution;
  attribution.trackerToken = Text(record, "trackerToken");
  attribution.trackerName = Text(record, "trackerName");
  attribution.network = Text(record, "network");
  attribution.campaign = Text(record, "campaign");
  attribution.adgroup = Text(record, "adgroup");
  attribution.creative = Text(record, "creative");
  attribution.clickLabel = Text(record, "clickLabel");
  attribution.costType = Text(record, "costType");
  // Whole numbers are accepted too, so 2 becomes 2.0; a number written as a string leaves the
  // amount empty.
  if (const auto cost = record.find("costAmount"); cost != record.end() && cost->is_number()) {
    attribution.costAmount = cost->get<double>();
  }
  attribution.costCurrency = Text(record, "costCurrency");
  attribution.fbInstallReferrer = Text(record, "fbInstallReferrer");
  // The log line carries the whole JSON record, including any fields that are not copied into the
  // attribution.
  State().thread.Deliver(OnMainThread(operation), "Adjust.GetAttribution callback(" + record.dump() + ")",
                         [attribution, callback = std::move(callback)] {
                           if (callback) callback(attribution);
                         });
}

void Adjust::SetPushToken(const std::string& pushToken) {
  // The push token identifies the device: the log gets only its length.
  LogCall(kAdjust, "Adjust.SetPushToken(<" + std::to_string(pushToken.size()) + " characters>)");
  std::lock_guard lock(State().mutex);
  // Only the latest token is kept.
  State().pushToken = pushToken;
}

void Adjust::SwitchToOfflineMode() {
  LogCall(kAdjust, "Adjust.SwitchToOfflineMode()");
  std::lock_guard lock(State().mutex);
  // Just a flag for offline() to report: tracking calls are still recorded and callbacks still
  // delivered while it is set.
  State().offline = true;
}

void Adjust::SwitchBackToOnlineMode() {
  LogCall(kAdjust, "Adjust.SwitchBackToOnlineMode()");
  std::lock_guard lock(State().mutex);
  State().offline = false;
}

// Takes the attribution from the caller, not the behaviour file, and stores nothing, so
// GetAttribution goes on answering from the file.
void Adjust::ChangeAttribution(const AdjustAttribution& attribution) {
  AdjustState& state = State();
  std::function<void(const AdjustAttribution&)> callback;
  {
    std::lock_guard lock(state.mutex);
    // Before InitSdk there is no config and the callback stays empty; the delivery is still
    // scheduled but calls nobody.
    if (state.config) callback = state.config->AttributionChangedDelegate;
  }
  state.thread.Deliver(OnMainThread({}), "attribution changed callback", [attribution, callback] {
    if (callback) callback(attribution);
  });
}

// Works like ChangeAttribution, with the link in the log line. The link is not added to
// processedDeeplinks(), which holds only what the game passed to ProcessDeeplink.
void Adjust::ReceiveDeferredDeeplink(const std::string& deeplink) {
  AdjustState& state = State();
  std::function<void(const std::string&)> callback;
  {
    std::lock_guard lock(state.mutex);
    if (state.config) callback = state.config->DeferredDeeplinkDelegate;
  }
  state.thread.Deliver(OnMainThread({}), "deferred deep link callback(" + Quoted(deeplink) + ")",
                       [deeplink, callback] {
                         if (callback) callback(deeplink);
                       });
}

// Empty until an InitSdk gets past its scripted throw. Like the getters below, it returns a copy
// made under the lock, so the caller can read it while other threads keep tracking.
std::optional<AdjustConfig> Adjust::startedConfig() {
  std::lock_guard lock(State().mutex);
  return State().config;
}
std::vector<std::string> Adjust::processedDeeplinks() {
  std::lock_guard lock(State().mutex);
  return State().deeplinks;
}
std::vector<bool> Adjust::measurementConsents() {
  std::lock_guard lock(State().mutex);
  return State().measurementConsents;
}
std::vector<AdjustThirdPartySharing> Adjust::thirdPartySharings() {
  std::lock_guard lock(State().mutex);
  return State().sharings;
}
std::vector<AdjustEvent> Adjust::trackedEvents() {
  std::lock_guard lock(State().mutex);
  return State().events;
}
std::vector<AdjustAdRevenue> Adjust::trackedAdRevenues() {
  std::lock_guard lock(State().mutex);
  return State().adRevenues;
}
// Empty until SetPushToken is called, which differs from a token set to an empty string.
std::optional<std::string> Adjust::pushToken() {
  std::lock_guard lock(State().mutex);
  return State().pushToken;
}
bool Adjust::offline() {
  std::lock_guard lock(State().mutex);
  return State().offline;
}

// Pauses and resumes are counted separately and don't affect tracking or callbacks, so a test can
// check that the two match.
void AdjustAndroid::OnPause() {
  LogCall(kAdjust, "AdjustAndroid.OnPause()");
  std::lock_guard lock(State().mutex);
  ++State().pauses;
}
void AdjustAndroid::OnResume() {
  LogCall(kAdjust, "AdjustAndroid.OnResume()");
  std::lock_guard lock(State().mutex);
  ++State().resumes;
}
int AdjustAndroid::pauses() {
  std::lock_guard lock(State().mutex);
  return State().pauses;
}
int AdjustAndroid::resumes() {
  std::lock_guard lock(State().mutex);
  return State().resumes;
}

}  // namespace vendor::adjust
