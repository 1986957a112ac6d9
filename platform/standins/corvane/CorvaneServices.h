#pragma once
// Stand-in for the engine vendor's online services: initialization with options naming an
// environment, the services' state and the external user id. Behaviour file
// "Vendor/corvane.json" (platform/standins/core/Behaviour.h):
//   { "initialize": { "result": "succeed", "state": "Initialized", "delaySeconds": 0.3, "thread": "vendor" } }
// "state" is the state a successful initialization leaves; "fail" faults the task with a
// ServicesInitializationException and leaves the services Uninitialized; "throw" makes the call
// itself throw one.
//
//   co_await corvane::CorvaneServices::InitializeAsync(
//       corvane::InitializationOptions().SetEnvironmentName("production"));
//   if (corvane::CorvaneServices::State() == corvane::ServicesInitializationState::Initialized) ...
//
// An initialization while one runs gives the running one's task; one after success completes at
// once. One set of services per engine; calls and answers are logged with the tag "Corvane".

#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/standins/core/Behaviour.h"

namespace vendor::corvane {

enum class ServicesInitializationState { Uninitialized = 0, Initializing = 1, Initialized = 2 };

std::string_view ToString(ServicesInitializationState state);

class ServicesInitializationException : public VendorError {
 public:
  using VendorError::VendorError;
};

class InitializationOptions {
 public:
  InitializationOptions& SetEnvironmentName(std::string name) {
    environmentName_ = std::move(name);
    return *this;
  }
  // None: the services' default environment.
  const std::optional<std::string>& environmentName() const { return environmentName_; }

 private:
  std::optional<std::string> environmentName_;
};

class CorvaneServices {
 public:
  static engine::Task<void> InitializeAsync(InitializationOptions options = {});
  static ServicesInitializationState State();
  static std::string ExternalUserId();
  static void SetExternalUserId(const std::string& id);

  // The environment the services run in ("production" by default), for tests.
  static std::string environmentName();
};

}  // namespace vendor::corvane
