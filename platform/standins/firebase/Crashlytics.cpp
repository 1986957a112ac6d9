// The crash reporter keeps what it is told.

#include "platform/standins/firebase/Crashlytics.h"

#include <typeinfo>

#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/standins/firebase/detail/FirebaseState.h"

namespace vendor::firebase {
namespace {

// The switch's start value comes from the behaviour file, read once per engine.
bool& CollectionSwitch(FirebaseState& state) {
  // The caller must hold crashMutex, and may use the returned reference only while holding it.
  // Once the value is filled in, later edits to the behaviour file have no effect on this engine.
  if (!state.collectionEnabled) {
    const nlohmann::json configured = Section(LoadBehaviour(kFirebase), "crashlytics/collectionEnabled");
    // A missing value, or one that is not a boolean such as "true" in quotes, counts as off.
    state.collectionEnabled = configured.is_boolean() && configured.get<bool>();
  }
  return *state.collectionEnabled;
}

}  // namespace

// Even this read needs the lock, as the first one stores the configured value.
bool Crashlytics::IsCrashlyticsCollectionEnabled() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.crashMutex);
  return CollectionSwitch(state);
}

void Crashlytics::SetIsCrashlyticsCollectionEnabled(bool enabled) {
  FirebaseState& state = FirebaseState::Current();
  LogCall(kFirebase, std::string("Crashlytics.IsCrashlyticsCollectionEnabled = ") + (enabled ? "true" : "false"));
  std::lock_guard lock(state.crashMutex);
  // The configured value is loaded first if nothing was read yet, then overwritten, so a value set
  // by the game wins over the file from here on.
  CollectionSwitch(state) = enabled;
}

void Crashlytics::SetUserId(const std::string& id) {
  FirebaseState& state = FirebaseState::Current();
  LogCall(kFirebase, "Crashlytics.SetUserId(\"" + id + "\")");
  std::lock_guard lock(state.crashMutex);
  state.userId = id;
}

// A key set again keeps only its latest value.
void Crashlytics::SetCustomKey(const std::string& key, const std::string& value) {
  FirebaseState& state = FirebaseState::Current();
  LogCall(kFirebase, "Crashlytics.SetCustomKey(\"" + key + "\", \"" + value + "\")");
  std::lock_guard lock(state.crashMutex);
  state.customKeys[key] = value;
}

// Lines are appended in call order with no limit, unlike the analytics events.
void Crashlytics::Log(const std::string& message) {
  FirebaseState& state = FirebaseState::Current();
  LogCall(kFirebase, "Crashlytics.Log(\"" + message + "\")");
  std::lock_guard lock(state.crashMutex);
  state.crashLog.push_back(message);
}

void Crashlytics::LogException(const std::exception& exception) {
  FirebaseState& state = FirebaseState::Current();
  // typeid on a reference to a polymorphic type gives the type of the actual object: a
  // std::runtime_error passed in is reported as that, not as std::exception. Only this text is
  // kept, so the exception need not outlive the call.
  const std::string report = engine::TypeName(typeid(exception)) + ": " + exception.what();
  LogCall(kFirebase, "Crashlytics.LogException(" + report + ")");
  std::lock_guard lock(state.crashMutex);
  state.reportedExceptions.push_back(report);
}

// Like the other getters, copies under the lock, so the result is a snapshot that later reports do
// not alter.
std::vector<std::string> Crashlytics::reportedExceptions() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.crashMutex);
  return state.reportedExceptions;
}

std::string Crashlytics::userId() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.crashMutex);
  return state.userId;
}

std::map<std::string, std::string> Crashlytics::customKeys() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.crashMutex);
  return state.customKeys;
}

std::vector<std::string> Crashlytics::logLines() {
  FirebaseState& state = FirebaseState::Current();
  std::lock_guard lock(state.crashMutex);
  return state.crashLog;
}

}  // namespace vendor::firebase
