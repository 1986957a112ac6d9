#pragma once
// The advertising identifier as an iPhone hands it to an app that asks for it: the install's id,
// whether tracking is allowed, and an error text when the lookup failed. The answer comes from the
// current phone (Phone.h): its advertising-id mode decides between the id, an empty id, and a
// failure with the phone's failure message.
//
//   os::IosAdvertisingIdentifier::Request([](const std::string& id, bool trackingEnabled,
//                                            const std::string& error) { ... });
//
// The callback runs at once, on the caller's thread. Other phones have no such request: Request
// gives false and calls nothing.

#include <functional>
#include <string>

namespace os {

class IosAdvertisingIdentifier {
 public:
  using Callback = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
  // True when the phone answered (an iPhone); the callback then has run.
  static bool Request(const Callback& callback);
};

}  // namespace os
