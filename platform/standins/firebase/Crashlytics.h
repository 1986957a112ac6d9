#pragma once
// Firebase stand-in: the crash reporter. It keeps what it is told (collection switch, user id,
// custom keys, log lines) for the engine's lifetime and logs every call with the tag "Firebase".
// Collection starts switched off unless the behaviour file says
//   "crashlytics": { "collectionEnabled": true }
// Any thread.

#include <exception>
#include <map>
#include <string>
#include <vector>

namespace vendor::firebase {

class Crashlytics {
 public:
  static bool IsCrashlyticsCollectionEnabled();
  static void SetIsCrashlyticsCollectionEnabled(bool enabled);
  static void SetUserId(const std::string& id);
  static void SetCustomKey(const std::string& key, const std::string& value);
  static void Log(const std::string& message);
  // A non-fatal exception report: kept as "<type>: <message>".
  static void LogException(const std::exception& exception);

  // What the reporter holds, for tests.
  static std::string userId();
  static std::map<std::string, std::string> customKeys();
  static std::vector<std::string> logLines();
  static std::vector<std::string> reportedExceptions();
};

}  // namespace vendor::firebase
