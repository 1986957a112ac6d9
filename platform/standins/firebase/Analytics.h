#pragma once
// Firebase stand-in: analytics. It keeps what it is told (the collection switch, the consent
// types, the user id and properties, the events with their parameters) for the engine's lifetime
// and logs every call with its arguments under the tag "Firebase".
//
//   firebase::FirebaseAnalytics::LogEvent("level_start", {firebase::Parameter("level_name", "level3")});
//
// As the real SDK, the calls need the app: before FirebaseApp::DefaultInstance() was read they
// throw FirebaseException ("Firebase app is not initialized"). Behaviour file entries
// (Behaviour.h) script the calls; "count" limits a scripted throw to that many calls:
//   "analytics": { "logEvent": { "result": "throw", "message": "quota", "count": 1 },
//                  "instanceId": "3a1f...", "getAnalyticsInstanceId": { "delaySeconds": 0.1 } }
// Any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/Task.h"
#include "platform/standins/firebase/FirebaseApp.h"

namespace vendor::firebase {

// One event parameter: a name with a text, a whole number or a floating-point number.
class Parameter {
 public:
  using Value = std::variant<std::string, std::int64_t, double>;
  Parameter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
  Parameter(std::string name, const char* value) : name_(std::move(name)), value_(std::string(value)) {}
  Parameter(std::string name, std::int64_t value) : name_(std::move(name)), value_(value) {}
  Parameter(std::string name, double value) : name_(std::move(name)), value_(value) {}

  const std::string& Name() const { return name_; }
  const Value& value() const { return value_; }
  // "name: text", "name: 12", "name: 0.5".
  std::string ToString() const;
  friend bool operator==(const Parameter&, const Parameter&) = default;

 private:
  std::string name_;
  Value value_;
};

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted = 0, Denied = 1 };
std::string_view ToString(ConsentType type);
std::string_view ToString(ConsentStatus status);

// One logged event, as the stand-in keeps it.
struct LoggedEvent {
  std::string name;
  std::vector<Parameter> parameters;
  friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
};

class FirebaseAnalytics {
 public:
  static void SetAnalyticsCollectionEnabled(bool enabled);
  // The consent types in the order given; each replaces its earlier status.
  static void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent);
  static void SetUserId(const std::string& userId);
  static void SetUserProperty(const std::string& name, const std::string& property);
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  // The app instance's analytics id ("instanceId" of the behaviour file, else a fixed one).
  static engine::Task<std::string> GetAnalyticsInstanceIdAsync();

  // What analytics holds, for tests.
  static std::optional<bool> collectionEnabled();
  static std::map<ConsentType, ConsentStatus> consent();
  static std::optional<std::string> userId();
  static std::map<std::string, std::string> userProperties();
  // The latest 1000 events, oldest first.
  static std::vector<LoggedEvent> events();
};

}  // namespace vendor::firebase
