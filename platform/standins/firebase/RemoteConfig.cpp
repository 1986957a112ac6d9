// Remote configuration: defaults, server values from the behaviour file, fetch, activate.

#include "platform/standins/firebase/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "platform/engine/Time.h"
#include "platform/standins/firebase/detail/FirebaseState.h"

namespace vendor::firebase {
namespace {

std::string Lowercase(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char holding a non-ASCII byte can have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Defaults are stored as text, just like server values, so the ConfigValue conversions serve both.
// A double goes through JSON to get its short form: 2.5 gives "2.5", where std::to_string would
// give "2.500000". A double 20.0 becomes "20.0", which LongValue rejects.
std::string TextOf(const DefaultValue& value) {
  struct Text {
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return nlohmann::json(number).dump(); }
    std::string operator()(const std::string& text) const { return text; }
  };
  return std::visit(Text{}, value);
}

// Without an object under "values" the result is empty, and a fetch then succeeds with no values.
std::map<std::string, std::string> ServerValues(const nlohmann::json& behaviour) {
  std::map<std::string, std::string> values;
  const nlohmann::json listed = Section(behaviour, "remoteConfig/values");
  if (!listed.is_object()) return values;
  for (const auto& [key, value] : listed.items()) {
    // A null entry counts as absent, so after activation GetValue falls through to the default for
    // that key.
    if (value.is_null()) continue;
    // Text is taken without its JSON quotes; dump() would turn "5" into a quoted string that
    // LongValue cannot read.
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return values;
}

// The scripted operation, throwing at once when it says so.
Operation Scripted(std::string_view path, const std::string& call) {
  Operation operation = ReadOperation(kFirebase, LoadBehaviour(kFirebase), path);
  LogCall(kFirebase, call);
  // Thrown after the call is logged and before a task exists, so the caller gets the exception
  // from the call itself, not from awaiting.
  if (operation.outcome == Outcome::Throw) throw ScriptedFailure(operation, call);
  return operation;
}

// Turns the operation into a task. The outcome Throw must be handled before, by Scripted or Fetch,
// because here whatever is not Fail succeeds. `produce` is dropped on failure, so a failed
// operation changes no configuration state.
template <class T>
engine::Task<T> Answer(const Operation& operation, const std::string& call, std::string success,
                       std::function<T()> produce) {
  FirebaseState& state = FirebaseState::Current();
  if (operation.outcome == Outcome::Fail) {
    FirebaseException failure = ScriptedFailure(operation, call);
    return state.thread.AnswerTask<T>(operation, call + " failed: " + failure.what(), [failure]() -> T { throw failure; });
  }
  return state.thread.AnswerTask<T>(operation, call + " -> " + success, std::move(produce));
}

}  // namespace

bool ConfigValue::BooleanValue() const {
  const std::string text = Lowercase(text_);
  if (text == "true" || text == "1" || text == "yes" || text == "on" || text == "t" || text == "y") return true;
  // The empty text is false, so the static value of an unknown key reads as false instead of
  // throwing.
  if (text.empty() || text == "false" || text == "0" || text == "no" || text == "off" || text == "f" || text == "n") {
    return false;
  }
  throw FormatError("\"" + text_ + "\" is not a boolean");
}

std::int64_t ConfigValue::LongValue() const {
  if (text_.empty()) return 0;
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), number);
  // The end check rejects text that is only partly a number: "12abc" parses 12 and stops at "a",
  // and "2.5" stops at the point. A number too large for 64 bits sets `error` and ends in
  // FormatError too.
  if (error != std::errc() || end != text_.data() + text_.size()) throw FormatError("\"" + text_ + "\" is not a long");
  return number;
}

double ConfigValue::DoubleValue() const {
  if (text_.empty()) return 0;
  double number = 0;
  auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), number);
  if (error != std::errc() || end != text_.data() + text_.size()) throw FormatError("\"" + text_ + "\" is not a double");
  return number;
}

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() { return FirebaseState::Current().remoteConfig; }

engine::Task<void> FirebaseRemoteConfig::SetConfigSettingsAsync(ConfigSettings settings) {
  const std::string call = "FirebaseRemoteConfig.SetConfigSettingsAsync(FetchTimeoutInMilliseconds=" +
                           std::to_string(settings.FetchTimeoutInMilliseconds) + ", MinimumFetchIntervalInMilliseconds=" +
                           std::to_string(settings.MinimumFetchIntervalInMilliseconds) + ")";
  const Operation operation = Scripted("remoteConfig/setConfigSettings", call);
  // The settings change when the answer is given, not at the call; a fetch started before that
  // still uses the old ones.
  return Answer<void>(operation, "FirebaseRemoteConfig.SetConfigSettingsAsync", "done", [this, settings] {
    std::lock_guard lock(mutex_);
    settings_ = settings;
  });
}

ConfigSettings FirebaseRemoteConfig::configSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

engine::Task<void> FirebaseRemoteConfig::SetDefaultsAsync(std::map<std::string, DefaultValue> defaults) {
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : defaults) texts[key] = TextOf(value);
  const Operation operation =
      Scripted("remoteConfig/setDefaults", "FirebaseRemoteConfig.SetDefaultsAsync(" + std::to_string(texts.size()) + " keys)");
  return Answer<void>(operation, "FirebaseRemoteConfig.SetDefaultsAsync", "done", [this, texts = std::move(texts)] {
    std::lock_guard lock(mutex_);
    // Merges key by key: a later call overwrites the keys it names and keeps the other defaults.
    for (const auto& [key, text] : texts) defaults_[key] = text;
  });
}

engine::Task<void> FirebaseRemoteConfig::FetchAsync() {
  double interval = 0;
  {
    // The lock must end before Fetch is called, since Fetch takes the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    interval = settings_.MinimumFetchIntervalInMilliseconds / 1000.0;
  }
  return Fetch(interval, "FirebaseRemoteConfig.FetchAsync()");
}

// With 0 the cache never applies, because the time passed since the last fetch is not below 0.
engine::Task<void> FirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
  return Fetch(cacheExpirationSeconds,
               "FirebaseRemoteConfig.FetchAsync(" + nlohmann::json(cacheExpirationSeconds).dump() + " s)");
}

engine::Task<void> FirebaseRemoteConfig::Fetch(double cacheExpirationSeconds, const std::string& call) {
  constexpr const char* kName = "FirebaseRemoteConfig.FetchAsync";
  const nlohmann::json behaviour = LoadBehaviour(kFirebase);
  Operation operation = ReadOperation(kFirebase, behaviour, "remoteConfig/fetch");
  LogCall(kFirebase, call);
  if (operation.outcome == Outcome::Throw) throw ScriptedFailure(operation, kName);
  const double now = engine::Time::realSecondsSinceStart();
  double timeout = 0;
  bool cached = false;
  {
    std::lock_guard lock(mutex_);
    timeout = settings_.FetchTimeoutInMilliseconds / 1000.0;
    // False until a first fetch has succeeded. With an expiration of 60 s and a last fetch at 10
    // s, a call at 30 s is cached (20 < 60) and one at 80 s is not.
    cached = lastFetch_ && now - *lastFetch_ < cacheExpirationSeconds;
  }
  if (cached) {
    // Only the delay is dropped. The scripted outcome stays, so "fail" faults a cached fetch as
    // well, and the time-out below is not applied.
    Operation quick = operation;
    quick.delaySeconds = 0;
    return Answer<void>(quick, kName, "cached values kept", [] {});
  }
  // With a delay of 5 s and a time-out of 1 s the task faults after 1 s. A delay equal to the
  // time-out still succeeds, and a scripted failure keeps its own delay and message.
  if (operation.outcome == Outcome::Succeed && operation.delaySeconds > timeout) {
    // The server is slower than the time-out: the fetch fails when the time-out runs out.
    operation.outcome = Outcome::Fail;
    operation.delaySeconds = timeout;
    operation.message = "The fetch timed out";
  }
  std::map<std::string, std::string> values = ServerValues(behaviour);
  const std::string success = "fetched " + std::to_string(values.size()) + " values";
  // The values and `now` are those of the call, so the cache interval counts from the start of the
  // fetch, not from its answer.
  return Answer<void>(operation, kName, success, [this, values = std::move(values), now] {
    std::lock_guard lock(mutex_);
    // Replaces the whole set, so a key the server no longer lists disappears at the next
    // activation. `active_` stays untouched until then.
    fetched_ = values;
    fetchedIsNew_ = true;
    lastFetch_ = now;
    ++serverFetches_;
  });
}

engine::Task<bool> FirebaseRemoteConfig::ActivateAsync() {
  const Operation operation = Scripted("remoteConfig/activate", "FirebaseRemoteConfig.ActivateAsync()");
  return Answer<bool>(operation, "FirebaseRemoteConfig.ActivateAsync", "done", [this] {
    std::lock_guard lock(mutex_);
    // Decided when the answer is given, so a fetch that completes in between is still activated.
    // Clearing the flag below makes a second activation return false.
    if (!fetchedIsNew_) return false;
    active_ = fetched_;
    fetchedIsNew_ = false;
    return true;
  });
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  // An active value wins even when its text is empty. The text is copied into the result, so it
  // stays valid after the lock ends and later activations do not change it.
  if (auto found = active_.find(key); found != active_.end()) return {found->second, ValueSource::RemoteValue};
  if (auto found = defaults_.find(key); found != defaults_.end()) return {found->second, ValueSource::DefaultValue};
  return {};
}

std::vector<std::string> FirebaseRemoteConfig::Keys() const {
  std::lock_guard lock(mutex_);
  // The set merges keys found in both maps and gives the sorted order.
  std::set<std::string> keys;
  for (const auto& entry : active_) keys.insert(entry.first);
  for (const auto& entry : defaults_) keys.insert(entry.first);
  return {keys.begin(), keys.end()};
}

int FirebaseRemoteConfig::serverFetches() const {
  std::lock_guard lock(mutex_);
  return serverFetches_;
}

}  // namespace vendor::firebase
