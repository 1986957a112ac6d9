/*
 * Starts Firebase's dependency check and keeps the default app when the check succeeds. Failures
 * thrown by the call, carried by the task or given as a status all end in the same log line.
 */
#include "game/foundation/CrashlyticsInit.h"

#include <exception>
#include <string>
#include <string_view>

#include "platform/base/Log.h"

namespace Utilities {

namespace {

using vendor::firebase::DependencyStatus;

void LogUnresolved(std::string_view what) {
  engine::Log::Error({}, "Could not resolve all Firebase dependencies: " + std::string(what));
}

// The pointer must not be null. Rethrowing is how the message is reached; a thrown value that is
// not a std::exception has none to give.
std::string MessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

void CrashlyticsInit::OnStart() {
  try {
    check_ = vendor::firebase::FirebaseApp::CheckAndFixDependenciesAsync();
  } catch (const std::exception& error) {
    LogUnresolved(error.what());
    return;
  }
  // The callback captures this, so it goes through the lifetime guard, which drops it once the
  // component is gone.
  check_.ContinueWith(lifetime().Guard([this](const engine::Task<DependencyStatus>& check) { OnChecked(check); }));
}

void CrashlyticsInit::OnChecked(const engine::Task<DependencyStatus>& check) {
  // Checked before Get(), so the status is read only from a check that did not fail.
  if (std::exception_ptr failure = check.exception()) {
    LogUnresolved(MessageOf(failure));
    return;
  }
  const DependencyStatus status = check.Get();
  if (status == DependencyStatus::Available) {
    app_ = vendor::firebase::FirebaseApp::DefaultInstance();
  } else {
    LogUnresolved(vendor::firebase::ToString(status));
  }
}

}  // namespace Utilities
