// The attribution id, answered as the behaviour file says.

#include "platform/standins/adjust/Adjust.h"

#include "platform/engine/EngineLocal.h"
#include "platform/standins/core/VendorThread.h"

namespace vendor::adjust {
namespace {

struct AdjustState {
  VendorThread thread{kAdjust};
};

}  // namespace

void Adjust::GetAdid(AdidCallback callback) {
  const nlohmann::json behaviour = LoadBehaviour(kAdjust);
  const Operation operation = ReadOperation(kAdjust, behaviour, "getAdid");
  LogCall(kAdjust, "Adjust.GetAdid()");
  if (operation.outcome == Outcome::Throw) {
    throw VendorError(operation.message.empty() ? "Adjust.GetAdid failed" : operation.message);
  }
  std::optional<std::string> adid;
  const nlohmann::json configured = Section(behaviour, "adid");
  if (operation.outcome == Outcome::Succeed && configured.is_string() && !configured.get<std::string>().empty()) {
    adid = configured.get<std::string>();
  }
  std::string answer = "Adjust.GetAdid callback(" + (adid ? "\"" + *adid + "\"" : std::string("none")) + ")";
  // A failed lookup answers none too; the line says it failed, and why.
  if (operation.outcome == Outcome::Fail) {
    answer += " after a failed lookup: " + (operation.message.empty() ? std::string("no attribution id") : operation.message);
  }
  engine::EngineLocal<AdjustState>::Get().thread.Deliver(operation, answer, [adid, callback = std::move(callback)] {
    if (callback) callback(adid);
  });
}

}  // namespace vendor::adjust
