// The engine vendor's services: one initialization at a time, its state, the external user id.

#include "platform/standins/corvane/CorvaneServices.h"

#include <mutex>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/standins/core/VendorThread.h"

namespace vendor::corvane {
namespace {

// Serves as the environment before any initialization and for options that name none.
constexpr std::string_view kDefaultEnvironment = "production";

// One per engine. The mutex guards the state, the environment and the external user id; the task
// is not under it when assigned.
struct CorvaneState {
  std::mutex mutex;
  ServicesInitializationState state = ServicesInitializationState::Uninitialized;
  std::string environment{kDefaultEnvironment};
  std::string externalUserId;
  engine::Task<void> running;  // the initialization under way, main thread only
  VendorThread thread{kCorvane};  // last: joined first, before what its answers touch goes
};

CorvaneState& Services() { return engine::EngineLocal<CorvaneState>::Get(); }

// Compares the JSON value with each state's exact name. "Initialized" matches, while "initialized"
// or a number matches none and gives nullopt.
std::optional<ServicesInitializationState> ParseState(const nlohmann::json& name) {
  for (auto state : {ServicesInitializationState::Uninitialized, ServicesInitializationState::Initializing,
                     ServicesInitializationState::Initialized}) {
    if (name == ToString(state)) return state;
  }
  return std::nullopt;
}

}  // namespace

// The return after the switch answers for values outside the enum.
std::string_view ToString(ServicesInitializationState state) {
  switch (state) {
    case ServicesInitializationState::Uninitialized: return "Uninitialized";
    case ServicesInitializationState::Initializing: return "Initializing";
    case ServicesInitializationState::Initialized: return "Initialized";
  }
  return "Uninitialized";
}

engine::Task<void> CorvaneServices::InitializeAsync(InitializationOptions options) {
  const Operation operation = ReadOperation(kCorvane, LoadBehaviour(kCorvane), "initialize");
  const std::string environment = options.environmentName().value_or(std::string(kDefaultEnvironment));
  LogCall(kCorvane, "CorvaneServices.InitializeAsync(EnvironmentName=\"" + environment + "\")");
  // A scripted throw comes before the state is looked at, so it hits even initialized services and
  // changes nothing in them.
  if (operation.outcome == Outcome::Throw) {
    throw ServicesInitializationException(operation.message.empty() ? "Initialization failed" : operation.message);
  }
  CorvaneState& services = Services();
  {
    // Checking and switching to Initializing happen under one lock, so two callers cannot both
    // start. A call that returns early here drops its own environment name: "staging" asked for
    // while "production" is starting has no effect.
    std::lock_guard lock(services.mutex);
    if (services.state == ServicesInitializationState::Initialized) return engine::CompletedTask();
    if (services.state == ServicesInitializationState::Initializing && services.running.valid()) return services.running;
    services.state = ServicesInitializationState::Initializing;
    services.environment = environment;
  }
  // An unknown state name is only warned about, and success then still ends in Initialized.
  ServicesInitializationState reached = ServicesInitializationState::Initialized;
  if (auto named = operation.entry.find("state"); named != operation.entry.end()) {
    if (auto parsed = ParseState(*named)) reached = *parsed;
    else engine::Log::Warning(kCorvane.tag, "Behaviour \"initialize\": unknown state " + named->dump());
  }
  const bool success = operation.outcome == Outcome::Succeed;
  const std::string failure = operation.message.empty() ? "Initialization failed" : operation.message;
  const std::string answer = "CorvaneServices.InitializeAsync " +
                             (success ? "-> " + std::string(ToString(reached)) : "failed: " + failure);
  // The state is written before the exception leaves, so whoever sees the faulted task finds
  // Uninitialized and may initialize again. The reference to the services relies on the thread
  // being joined before the other members are destroyed.
  services.running = services.thread.AnswerTask<void>(operation, answer, [&services, success, reached, failure] {
    std::lock_guard lock(services.mutex);
    services.state = success ? reached : ServicesInitializationState::Uninitialized;
    if (!success) throw ServicesInitializationException(failure);
  });
  return services.running;
}

ServicesInitializationState CorvaneServices::State() {
  CorvaneState& services = Services();
  std::lock_guard lock(services.mutex);
  return services.state;
}

// Returns a copy, so the caller holds nothing that a later set could change under it.
std::string CorvaneServices::ExternalUserId() {
  CorvaneState& services = Services();
  std::lock_guard lock(services.mutex);
  return services.externalUserId;
}

// Independent of initialization: the id may be set in any state, and starting or failing leaves it
// alone.
void CorvaneServices::SetExternalUserId(const std::string& id) {
  LogCall(kCorvane, "CorvaneServices.ExternalUserId = \"" + id + "\"");
  CorvaneState& services = Services();
  std::lock_guard lock(services.mutex);
  services.externalUserId = id;
}

// Names the environment of the latest started initialization, even one that failed.
std::string CorvaneServices::environmentName() {
  CorvaneState& services = Services();
  std::lock_guard lock(services.mutex);
  return services.environment;
}

}  // namespace vendor::corvane
