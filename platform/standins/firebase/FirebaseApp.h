#pragma once
// Firebase stand-in: the app and its dependency check. Behaviour file "Vendor/firebase.json"
// (platform/standins/core/Behaviour.h), entry "checkDependencies":
//   { "status": "Available", "result": "succeed", "delaySeconds": 0.3, "thread": "vendor" }
// "status" names the DependencyStatus the check gives; "fail" faults the task with a
// FirebaseException ("errorCode", default 1), "throw" makes the call itself throw one.
//
//   engine::Task<firebase::DependencyStatus> check = firebase::FirebaseApp::CheckAndFixDependenciesAsync();
//   if (co_await check == firebase::DependencyStatus::Available) app = firebase::FirebaseApp::DefaultInstance();
//
// One Firebase per engine. Calls and answers are logged with the tag "Firebase".

#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/standins/core/Behaviour.h"

namespace vendor::firebase {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

std::string_view ToString(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// The error type of Firebase's calls.
class FirebaseException : public VendorError {
 public:
  FirebaseException(int errorCode, const std::string& message) : VendorError(message), errorCode_(errorCode) {}
  int ErrorCode() const { return errorCode_; }

 private:
  int errorCode_;
};

class FirebaseApp {
 public:
  static engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
  // The default app, made on first read; never null.
  static FirebaseApp* DefaultInstance();

  const std::string& Name() const { return name_; }

 private:
  std::string name_ = "[DEFAULT]";
};

}  // namespace vendor::firebase
