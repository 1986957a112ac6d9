#pragma once
// Links that open the app: the one it was launched with, and those the system hands it while it
// runs (deep links). One set per engine; main thread.
//
//   engine::ScopedConnection links = os::AppLinks::Activated().Connect([](const std::string& url) { Open(url); });
//   if (!os::AppLinks::launchUrl().empty()) Open(os::AppLinks::launchUrl());
//
// The system's side (tests, tools): SetLaunchUrl before the game reads it, Activate for a link
// that arrives later.

#include <string>

#include "platform/base/Signal.h"

namespace os {

class AppLinks {
 public:
  // The URL the app was launched with; empty when it was launched without one.
  static const std::string& launchUrl();
  static void SetLaunchUrl(std::string url);
  // Raised for every link the system hands the running app.
  static engine::Sink<void(const std::string&)> Activated();
  static void Activate(const std::string& url);
};

}  // namespace os
