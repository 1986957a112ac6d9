// The app, its dependency check, and the per-engine Firebase state.

#include "platform/standins/firebase/FirebaseApp.h"

#include <array>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/standins/firebase/detail/FirebaseState.h"

namespace vendor::firebase {
namespace {

// One table for both directions, so a name that is printed can be parsed back. The size is fixed:
// a new status needs its row here and a larger count.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

// The state belongs to the engine, so a new engine starts with no app and nothing kept.
FirebaseState& FirebaseState::Current() { return engine::EngineLocal<FirebaseState>::Get(); }
FirebaseState::FirebaseState() = default;

std::string_view ToString(DependencyStatus status) {
  for (const auto& [value, name] : kStatusNames) {
    if (value == status) return name;
  }
  return "UnavailableOther";
}

// The match is exact and case-sensitive; "available" gives nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
  for (const auto& [value, known] : kStatusNames) {
    if (known == name) return value;
  }
  return std::nullopt;
}

// Shared by the scripted throws and faults. Without "errorCode" the code is 1, and without a
// message the text is built from the call, such as "FirebaseApp.CheckAndFixDependenciesAsync
// failed".
FirebaseException ScriptedFailure(const Operation& operation, std::string_view call) {
  const int code = operation.entry.value("errorCode", 1);
  return FirebaseException(code, operation.message.empty() ? std::string(call) + " failed" : operation.message);
}

engine::Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
  constexpr std::string_view kCall = "FirebaseApp.CheckAndFixDependenciesAsync";
  FirebaseState& state = FirebaseState::Current();
  const Operation operation = ReadOperation(kFirebase, LoadBehaviour(kFirebase), "checkDependencies");
  LogCall(kFirebase, std::string(kCall) + "()");
  // Throw leaves the call at once, whereas Fail further down faults the task that the caller
  // awaits.
  if (operation.outcome == Outcome::Throw) throw ScriptedFailure(operation, kCall);

  // A status such as UnavailableMissing is still a successful answer; only Fail faults the task.
  // An unknown or non-string status is warned about and leaves Available.
  DependencyStatus status = DependencyStatus::Available;
  if (auto named = operation.entry.find("status"); named != operation.entry.end()) {
    auto parsed = named->is_string() ? ParseDependencyStatus(named->get<std::string>()) : std::nullopt;
    if (parsed) status = *parsed;
    else engine::Log::Warning(kFirebase.tag, "Behaviour \"checkDependencies\": unknown status " + named->dump());
  }
  if (operation.outcome == Outcome::Fail) {
    // Built now and captured by value, so the log text and the exception thrown later carry the
    // same message.
    FirebaseException failure = ScriptedFailure(operation, kCall);
    return state.thread.AnswerTask<DependencyStatus>(
        operation, std::string(kCall) + " failed: " + failure.what(),
        [failure]() -> DependencyStatus { throw failure; });
  }
  return state.thread.AnswerTask<DependencyStatus>(operation, std::string(kCall) + " -> " + std::string(ToString(status)),
                                                   [status] { return status; });
}

FirebaseApp* FirebaseApp::DefaultInstance() {
  LogCall(kFirebase, "FirebaseApp.DefaultInstance");
  FirebaseState& state = FirebaseState::Current();
  {
    // CheckCall reads this flag under the same mutex, possibly from another thread. Nothing sets
    // it back here, so one read of the instance opens analytics for this state's lifetime.
    std::lock_guard lock(state.analyticsMutex);
    state.appReady = true;
  }
  // The app is part of the state: every call on one engine gives the same pointer, which the
  // caller must not delete or use after the engine's state is gone.
  return &state.app;
}

}  // namespace vendor::firebase
