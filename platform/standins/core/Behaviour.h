#pragma once
// How a vendor stand-in behaves, read from one JSON file per vendor: the persistent-data folder's
// "Vendor/<file>.json" when there is one, else the shipped "content/Vendor/<file>.json", else no
// settings at all (every call succeeds at once). The file is looked at again at each call (and
// parsed again once it changed), so a person can change a running game's vendors and a test
// scripts them by writing the file:
//
//   vendor::WriteBehaviour(vendor::kAdmost, {{"start", {{"result", "fail"}, {"message", "no fill"}}}});
//
// Each scripted call is an operation entry:
//   { "result": "succeed" | "fail" | "throw",   // "throw": the call itself throws VendorError
//     "message": "why it failed",
//     "delaySeconds": 0.5,                       // real time before the answer
//     "thread": "vendor" | "main" }              // where the answer is delivered
// plus the vendor's own fields ("status", "state", "values", ...), read by that vendor.
// A damaged file is logged (Error, the vendor's tag, with its path) and the next source is used;
// a bad field is logged (Warning) and its default used.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vendor {

// A vendor's name on the log and the name of its behaviour file.
struct VendorName {
  std::string_view tag;   // "Firebase"
  std::string_view file;  // "firebase"
};

inline constexpr VendorName kFirebase{"Firebase", "firebase"};
inline constexpr VendorName kAdmost{"Admost", "admost"};
inline constexpr VendorName kAdjust{"Adjust", "adjust"};
inline constexpr VendorName kCorvane{"Corvane", "corvane"};
inline constexpr VendorName kAppLovin{"AppLovin", "applovin"};

// What a stand-in throws for a call scripted to throw (vendors derive their own error types).
class VendorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The vendor's behaviour now (an object; empty when no file says anything).
nlohmann::json LoadBehaviour(VendorName vendor);
// The same document, shared instead of copied, for calls made for every ad or event, where a copy
// of the whole document or a look at the file system each time would cost more than the call. It
// may see a file changed by hand up to 0.1 s late (WriteBehaviour's at once).
std::shared_ptr<const nlohmann::json> SharedBehaviour(VendorName vendor);
// Only the part at `path` ("analytics/logEvent") of the behaviour, or null: for calls made for
// every event. It may see a file changed by hand up to 0.1 s late (WriteBehaviour's at once).
nlohmann::json LoadSection(VendorName vendor, std::string_view path);
// Writes the vendor's behaviour file into the persistent-data folder (tests, tools). False, with
// an Error line, when there is no persistent-data folder or the file cannot be written.
bool WriteBehaviour(VendorName vendor, const nlohmann::json& behaviour);

enum class Outcome { Succeed, Fail, Throw };
enum class Delivery { VendorThread, MainThread };

// One scripted call.
struct Operation {
  Outcome outcome = Outcome::Succeed;
  std::string message;
  double delaySeconds = 0;
  Delivery delivery = Delivery::VendorThread;
  nlohmann::json entry = nlohmann::json::object();  // the whole entry, for the vendor's own fields
};

// The entry at `path` ("start", "remoteConfig/fetch") of `behaviour`; `defaults` fills what the
// entry leaves out. Bad fields are logged with the vendor's tag and the path.
Operation ReadOperation(VendorName vendor, const nlohmann::json& behaviour, std::string_view path,
                        const Operation& defaults = {});
// The same for an entry already found (null: none), named `path` on the log.
Operation ReadEntry(VendorName vendor, const nlohmann::json& entry, std::string_view path,
                    const Operation& defaults = {});
// The Warning line for a bad vendor field of the entry at `path`: its default is used.
void LogBadField(VendorName vendor, std::string_view path, std::string_view field, const nlohmann::json& value);
// A copy of the JSON value at `path` ("remoteConfig/values"), or null.
nlohmann::json Section(const nlohmann::json& behaviour, std::string_view path);
// The JSON value at `path` itself, or none; it lives as long as `behaviour`.
const nlohmann::json* Find(const nlohmann::json& behaviour, std::string_view path);

// The engine log lines of a stand-in: "call <text>" for what the game asked, "answer <text>" for
// what the vendor delivered, both with the vendor's tag.
void LogCall(VendorName vendor, std::string_view text);
void LogAnswer(VendorName vendor, std::string_view text);

}  // namespace vendor
