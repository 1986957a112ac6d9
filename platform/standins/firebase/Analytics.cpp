// Analytics keeps what it is told, once the app is there.

#include "platform/standins/firebase/Analytics.h"

#include <array>
#include <cstdio>

#include "platform/standins/firebase/detail/FirebaseState.h"

namespace vendor::firebase {
namespace {

// The events kept for tests: a long run keeps only the latest.
constexpr std::size_t kKeptEvents = 1000;
// Answered when "analytics/instanceId" in the behaviour file is absent or not a string.
constexpr std::string_view kDefaultInstanceId = "5c5e1ad0b0b04b5d9c2d2f1b2a0c8e7f";

// Only adds the outer quotes; quotes inside the text are not escaped.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Throws as the real SDK does before the app exists, or as the behaviour file scripts the call
// (a "count" limits the scripted throws).
void CheckCall(FirebaseState& state, std::string_view operationName, std::string_view call) {
  {
    // The lock is released before the behaviour file is read and taken again for the counter.
    // Callers must not hold analyticsMutex when they call this, since it is locked here.
    std::lock_guard lock(state.analyticsMutex);
    if (!state.appReady) throw FirebaseException(2, "Firebase app is not initialized");
  }
  const nlohmann::json entry = LoadSection(kFirebase, "analytics/" + std::string(operationName));
  if (entry.is_null()) return;
  // The section is wrapped under the key "entry" so that ReadOperation can look it up by that
  // name.
  const Operation operation = ReadOperation(kFirebase, nlohmann::json{{"entry", entry}}, "entry");
  // A scripted "fail" passes here. The calls that return nothing then go on as usual, while
  // GetAnalyticsInstanceIdAsync handles it itself.
  if (operation.outcome != Outcome::Throw) return;
  std::lock_guard lock(state.analyticsMutex);
  // Counts the throws made so far for this operation. With "count": 1 the first call finds 0 and
  // throws, the second finds 1 and passes. A count of 0 never throws; a missing or non-integer
  // count throws on every call.
  int& made = state.scriptedThrows[std::string(operationName)];
  if (const auto count = operation.entry.find("count"); count != operation.entry.end() && count->is_number_integer() &&
                                                        made >= count->get<int>()) {
    return;
  }
  ++made;
  throw ScriptedFailure(operation, call);
}

}  // namespace

// Text is quoted, so the string "12" prints as name: "12" and the whole number as name: 12.
std::string Parameter::ToString() const {
  return std::visit(
      [this](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return name_ + ": " + Quoted(value);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return name_ + ": " + std::to_string(value);
        } else {
          // 17 significant digits tell any two doubles apart, at the price of 0.1 printing as
          // 0.10000000000000001. The longest result, with sign, point and exponent, is 24
          // characters and fits the buffer.
          std::array<char, 32> text{};
          std::snprintf(text.data(), text.size(), "%.17g", value);
          return name_ + ": " + text.data();
        }
      },
      value_);
}

std::string_view ToString(ConsentType type) {
  switch (type) {
    case ConsentType::AdStorage: return "AdStorage";
    case ConsentType::AnalyticsStorage: return "AnalyticsStorage";
    case ConsentType::AdUserData: return "AdUserData";
    case ConsentType::AdPersonalization: return "AdPersonalization";
  }
  return "Unknown";
}

// Any value other than Granted reads as Denied.
std::string_view ToString(ConsentStatus status) { return status == ConsentStatus::Granted ? "Granted" : "Denied"; }

// The setters here share one order: log the call, let CheckCall throw, then store under the lock.
// A call that throws is therefore in the log but leaves the held values as they were.
void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  FirebaseState& state = FirebaseState::Current();
  const std::string call = std::string("FirebaseAnalytics.SetAnalyticsCollectionEnabled(") + (enabled ? "true" : "false") + ")";
  LogCall(kFirebase, call);
  CheckCall(state, "setAnalyticsCollectionEnabled", call);
  std::lock_guard lock(state.analyticsMutex);
  state.analyticsCollectionEnabled = enabled;
}

// Types missing from the list keep their earlier status, and for a type listed twice the last
// entry wins. The log line reads like SetConsent(AdStorage: Granted, AdUserData: Denied).
void FirebaseAnalytics::SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) {
  FirebaseState& state = FirebaseState::Current();
  std::string call = "FirebaseAnalytics.SetConsent(";
  for (std::size_t index = 0; index < consent.size(); ++index) {
    call += (index ? ", " : "") + std::string(ToString(consent[index].first)) + ": " +
            std::string(ToString(consent[index].second));
  }
  call += ")";
  LogCall(kFirebase, call);
  CheckCall(state, "setConsent", call);
  std::lock_guard lock(state.analyticsMutex);
  for (const auto& [type, status] : consent) state.consent[type] = status;
}

void FirebaseAnalytics::SetUserId(const std::string& userId) {
  FirebaseState& state = FirebaseState::Current();
  const std::string call = "FirebaseAnalytics.SetUserId(" + Quoted(userId) + ")";
  LogCall(kFirebase, call);
  CheckCall(state, "setUserId", call);
  std::lock_guard lock(state.analyticsMutex);
  state.analyticsUserId = userId;
}

// Setting a name again replaces its value.
void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
  FirebaseState& state = FirebaseState::Current();
  const std::string call = "FirebaseAnalytics.SetUserProperty(" + Quoted(name) + ", " + Quoted(property) + ")";
  LogCall(kFirebase, call);
  CheckCall(state, "setUserProperty", call);
  std::lock_guard lock(state.analyticsMutex);
  state.userProperties[name] = property;
}

// Goes through the overload below, so it is logged, checked and kept once, with an empty parameter
// list.
void FirebaseAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  FirebaseState& state = FirebaseState::Current();
  std::string call = "FirebaseAnalytics.LogEvent(" + Quoted(name);
  for (const Parameter& parameter : parameters) call += ", " + parameter.ToString();
  call += ")";
  LogCall(kFirebase, call);
  CheckCall(state, "logEvent", call);
  std::lock_guard lock(state.analyticsMutex);
  // Dropping the oldest before adding keeps the size at 1000 or below; the check for equality
  // suffices because events are added one at a time.
  if (state.events.size() == kKeptEvents) state.events.pop_front();
  state.events.push_back({name, parameters});
}

// A missing app or a scripted throw leaves the call itself as an exception, while a scripted
// "fail" arrives through the returned task.
engine::Task<std::string> FirebaseAnalytics::GetAnalyticsInstanceIdAsync() {
  constexpr std::string_view kCall = "FirebaseAnalytics.GetAnalyticsInstanceIdAsync";
  FirebaseState& state = FirebaseState::Current();
  LogCall(kFirebase, std::string(kCall) + "()");
  CheckCall(state, "getAnalyticsInstanceId", kCall);
  const nlohmann::json behaviour = LoadBehaviour(kFirebase);
  const Operation operation = ReadOperation(kFirebase, behaviour, "analytics/getAnalyticsInstanceId");
  const nlohmann::json configured = Section(behaviour, "analytics/instanceId");
  const std::string id = configured.is_string() ? configured.get<std::string>() : std::string(kDefaultInstanceId);
  // A scripted throw whose count is used up still has the outcome Throw here. It is not Fail, so
  // the call goes on to answer with the id.
  if (operation.outcome == Outcome::Fail) {
    // The exception is copied into the answer, which may run after this function has returned.
    FirebaseException failure = ScriptedFailure(operation, kCall);
    return state.thread.AnswerTask<std::string>(operation, std::string(kCall) + " failed: " + failure.what(),
                                                [failure]() -> std::string { throw failure; });
  }
  return state.thread.AnswerTask<std::string>(operation, std::string(kCall) + " -> " + Quoted(id), [id] { return id; });
}

// The optional lets a test tell a switch without a value from one set to false.
std::optional<bool> FirebaseAnalytics::collectionEnabled() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.analyticsMutex);
  return state.analyticsCollectionEnabled;
}

std::map<ConsentType, ConsentStatus> FirebaseAnalytics::consent() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.analyticsMutex);
  return state.consent;
}

std::optional<std::string> FirebaseAnalytics::userId() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.analyticsMutex);
  return state.analyticsUserId;
}

std::map<std::string, std::string> FirebaseAnalytics::userProperties() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.analyticsMutex);
  return state.userProperties;
}

// Copies the queue from front to back, so later events do not change the returned list.
std::vector<LoggedEvent> FirebaseAnalytics::events() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.analyticsMutex);
  return std::vector<LoggedEvent>(state.events.begin(), state.events.end());
}

}  // namespace vendor::firebase
