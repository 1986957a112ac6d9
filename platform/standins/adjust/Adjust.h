#pragma once
// Adjust stand-in: the attribution SDK's device id. Behaviour file "Vendor/adjust.json"
// (platform/standins/core/Behaviour.h):
//   { "adid": "0f8fad5bd9cb469fa16570867728950e",          // null or missing: the SDK has none
//     "getAdid": { "delaySeconds": 0.2, "thread": "vendor" } }
// "fail" answers with no id; "throw" makes the call throw VendorError.
//
//   adjust::Adjust::GetAdid([](std::optional<std::string> adid) { if (adid) Use(*adid); });
//
// The callback comes from the Adjust thread (or the main thread, as scripted), also when asked
// from another vendor's thread. One Adjust per engine; calls and answers are logged with the tag
// "Adjust".

#include <functional>
#include <optional>
#include <string>

namespace vendor::adjust {

class Adjust {
 public:
  using AdidCallback = std::function<void(std::optional<std::string> adid)>;
  static void GetAdid(AdidCallback callback);
};

}  // namespace vendor::adjust
