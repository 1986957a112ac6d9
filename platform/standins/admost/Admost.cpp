// The Admost SDK's start, attribution id and remote values.

#include "platform/standins/admost/Admost.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>

#include "platform/engine/EngineLocal.h"
#include "platform/standins/core/VendorThread.h"

namespace vendor::admost {
namespace {

using nlohmann::json;

// What one engine's Admost knows. The mutex covers the data, since a start's answer may write it
// on the Admost thread while the game reads; initialized and config change together, on a
// successful start.
struct AdmostState {
  std::mutex mutex;
  bool initialized = false;
  std::optional<AMRSdkConfig> config;
  std::string adjustUserId;
  std::vector<AdmobRevenue> revenues;
  VendorThread thread{kAdmost};  // last: joined first, before what its answers touch goes
};

AdmostState& State() { return engine::EngineLocal<AdmostState>::Get(); }

// Quotes a given flag and marks a missing one, so the log tells an unset flag from one set to
// empty text, which Refusal rejects.
std::string Flag(const std::optional<std::string>& flag) { return flag ? "\"" + *flag + "\"" : "(unset)"; }

std::string Describe(const AMRSdkConfig& config) {
  return "ApplicationIdAndroid=\"" + config.ApplicationIdAndroid + "\", IsUserChild=" + Flag(config.IsUserChild) +
         ", UserConsent=" + Flag(config.UserConsent) + ", SubjectToGDPR=" + Flag(config.SubjectToGDPR) +
         ", SubjectToCCPA=" + Flag(config.SubjectToCCPA) + ", IsHuaweiApp=" + (config.IsHuaweiApp ? "true" : "false") +
         ", IsApiHttps=" + (config.IsApiHttps ? "true" : "false");
}

// Why the SDK refuses the record, or "" when it takes it.
std::string Refusal(const AMRSdkConfig& config) {
  // The id is judged before the flags, and the flags in the table's order, so a record with
  // several bad fields is answered with the first of them.
  if (config.ApplicationIdAndroid.empty()) return "Invalid application id";
  const std::pair<const char*, const std::optional<std::string>*> flags[] = {
      {"IsUserChild", &config.IsUserChild},
      {"UserConsent", &config.UserConsent},
      {"SubjectToGDPR", &config.SubjectToGDPR},
      {"SubjectToCCPA", &config.SubjectToCCPA},
  };
  for (const auto& [name, flag] : flags) {
    if (*flag && **flag != "1" && **flag != "0") return std::string("Invalid ") + name + " \"" + **flag + "\"";
  }
  return {};
}

// The server value of `key` when the SDK has started; none otherwise. Throws when scripted to.
std::optional<json> RemoteValue(const std::string& call, const std::string& key) {
  const json behaviour = LoadBehaviour(kAdmost);
  // The scripted throw is looked at before the start state, so a read throws even when the SDK has
  // not started.
  const json failure = Section(behaviour, "remoteConfig/throw");
  if (failure.is_string() && !failure.get<std::string>().empty()) {
    LogCall(kAdmost, call + " threw: " + failure.get<std::string>());
    throw VendorError(failure.get<std::string>());
  }
  AdmostState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (!state.initialized) return std::nullopt;
  }
  const json values = Section(behaviour, "remoteConfig/values");
  if (!values.is_object()) return std::nullopt;
  auto found = values.find(key);  // keys are looked up whole: one may hold a '/'
  // A JSON null counts as a missing key, so the caller's default stands.
  if (found == values.end() || found->is_null()) return std::nullopt;
  return *found;
}

// Gives a remote value as a number, or nothing so that the caller's default applies. A JSON number
// is converted, so 12.9 read as an integer becomes 12; text must be a number from end to end.
template <class Number>
std::optional<Number> NumberFrom(const json& value) {
  if (value.is_number()) return value.get<Number>();
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  Number number{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use, so the end is checked too: "12abc"
  // stops after "12" and is refused. Empty text, a leading space or "+", and a number out of range
  // are errors.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

void AMRSDK::startWithConfig(const AMRSdkConfig& config, StartCallback callback) {
  const Operation operation = ReadOperation(kAdmost, LoadBehaviour(kAdmost), "start");
  LogCall(kAdmost, "AMRSDK.startWithConfig(" + Describe(config) + ")");
  if (operation.outcome == Outcome::Throw) {
    throw VendorError(operation.message.empty() ? "AMRSDK.startWithConfig failed" : operation.message);
  }
  // The record's refusal wins over a scripted failure: an empty id under a script that fails with
  // "no network" is answered "Invalid application id".
  std::string error = Refusal(config);
  if (error.empty() && operation.outcome == Outcome::Fail) {
    error = operation.message.empty() ? "Initialization failed" : operation.message;
  }
  const bool success = error.empty();
  AdmostState& state = State();
  const std::string answer = "AMRSDK.startWithConfig callback(" + std::string(success ? "true" : "false") + ", \"" + error + "\")";
  // The closure holds copies of the record and the callback, because it can run after this call
  // has returned.
  state.thread.Deliver(operation, answer, [&state, config, success, error, callback = std::move(callback)] {
    // A failed start changes nothing, so an earlier success stays in force.
    if (success) {
      std::lock_guard lock(state.mutex);
      state.initialized = true;
      state.config = config;
    }
    // Called after the state is written and the lock released, so the callback can ask
    // isInitialized() without a deadlock and sees the new state.
    if (callback) callback(success, error);
  });
}

void AMRSDK::setAdjustUserId(const std::string& id) {
  LogCall(kAdmost, "AMRSDK.setAdjustUserId(\"" + id + "\")");
  AdmostState& state = State();
  std::lock_guard lock(state.mutex);
  state.adjustUserId = id;
}

void AMRSDK::trackAdmobMediationRevenue(AMRSDKAdFormat format, double revenue, const std::string& placementId,
                                        const std::string& adUnitId) {
  // dump() writes the shortest exact form: 0.002 stays 0.002, where std::to_string would give
  // 0.002000.
  LogCall(kAdmost, "AMRSDK.trackAdmobMediationRevenue(" + std::to_string(static_cast<int>(format)) + ", " +
                       json(revenue).dump() + ", \"" + placementId + "\", \"" + adUnitId + "\")");
  AdmostState& state = State();
  std::lock_guard lock(state.mutex);
  state.revenues.push_back({format, revenue, placementId, adUnitId});
}

std::vector<AdmobRevenue> AMRSDK::trackedRevenues() {
  AdmostState& state = State();
  std::lock_guard lock(state.mutex);
  return state.revenues;
}

bool AMRSDK::isInitialized() {
  AdmostState& state = State();
  std::lock_guard lock(state.mutex);
  return state.initialized;
}

// Empty until a start has succeeded, then the record of the latest one that did.
std::optional<AMRSdkConfig> AMRSDK::startedConfig() {
  AdmostState& state = State();
  std::lock_guard lock(state.mutex);
  return state.config;
}

std::string AMRSDK::adjustUserId() {
  AdmostState& state = State();
  std::lock_guard lock(state.mutex);
  return state.adjustUserId;
}

std::string AMRRemoteConfig::getString(const std::string& key, const std::string& defaultValue) {
  const std::string call = "AMRRemoteConfig.getString(\"" + key + "\", \"" + defaultValue + "\")";
  std::optional<json> value = RemoteValue(call, key);
  // A value that is not text is given as its JSON form: false becomes "false" and 12 becomes "12".
  const std::string result = !value ? defaultValue : value->is_string() ? value->get<std::string>() : value->dump();
  LogCall(kAdmost, call + " -> \"" + result + "\"");
  return result;
}

bool AMRRemoteConfig::getBoolean(const std::string& key, bool defaultValue) {
  const std::string call = "AMRRemoteConfig.getBoolean(\"" + key + "\", " + (defaultValue ? "true" : "false") + ")";
  std::optional<json> value = RemoteValue(call, key);
  bool result = defaultValue;
  // Takes a JSON boolean, or the texts true, false, 1 and 0 in any case. Other text, such as
  // "yes", and the JSON number 1 leave the default.
  if (value && value->is_boolean()) {
    result = value->get<bool>();
  } else if (value && value->is_string()) {
    std::string text = value->get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true" || text == "1") result = true;
    if (text == "false" || text == "0") result = false;
  }
  LogCall(kAdmost, call + " -> " + (result ? "true" : "false"));
  return result;
}

std::int64_t AMRRemoteConfig::getLong(const std::string& key, std::int64_t defaultValue) {
  const std::string call = "AMRRemoteConfig.getLong(\"" + key + "\", " + std::to_string(defaultValue) + ")";
  std::optional<json> value = RemoteValue(call, key);
  const std::int64_t result = value ? NumberFrom<std::int64_t>(*value).value_or(defaultValue) : defaultValue;
  LogCall(kAdmost, call + " -> " + std::to_string(result));
  return result;
}

double AMRRemoteConfig::getDouble(const std::string& key, double defaultValue) {
  const std::string call = "AMRRemoteConfig.getDouble(\"" + key + "\", " + json(defaultValue).dump() + ")";
  std::optional<json> value = RemoteValue(call, key);
  const double result = value ? NumberFrom<double>(*value).value_or(defaultValue) : defaultValue;
  LogCall(kAdmost, call + " -> " + json(result).dump());
  return result;
}

}  // namespace vendor::admost
