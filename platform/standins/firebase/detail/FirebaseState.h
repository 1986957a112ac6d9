#pragma once
// The per-engine state behind the Firebase stand-in's static calls.

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/Analytics.h"
#include "platform/standins/firebase/FirebaseApp.h"
#include "platform/standins/firebase/RemoteConfig.h"

namespace vendor::firebase {

struct FirebaseState {
  static FirebaseState& Current();
  FirebaseState();

  FirebaseApp app;
  FirebaseRemoteConfig remoteConfig;

  std::mutex crashMutex;
  std::optional<bool> collectionEnabled;  // none: not yet read from the behaviour file
  std::string userId;
  std::map<std::string, std::string> customKeys;
  std::vector<std::string> crashLog;
  std::vector<std::string> reportedExceptions;

  // Analytics (Analytics.h).
  std::mutex analyticsMutex;
  bool appReady = false;  // DefaultInstance() was read
  std::optional<bool> analyticsCollectionEnabled;
  std::map<ConsentType, ConsentStatus> consent;
  std::optional<std::string> analyticsUserId;
  std::map<std::string, std::string> userProperties;
  std::deque<LoggedEvent> events;  // the latest ones (Analytics.cpp)
  std::map<std::string, int> scriptedThrows;  // per call: how many scripted throws it made

  VendorThread thread{kFirebase};  // last: joined first, before what its answers touch goes
};

// The FirebaseException a call scripted to fail or throw gives ("errorCode", "message").
FirebaseException ScriptedFailure(const Operation& operation, std::string_view call);

}  // namespace vendor::firebase
