/*
 * Holds the attribution lookup and the exception unwrapping that the bridges call at the end of a
 * start or on its failure.
 */
#include "sdk/startup/bridges/detail/BridgeSupport.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/async/Task.h"
#include "platform/standins/adjust/Adjust.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Bridges::detail {

using Toskel::Utilities::CorvaneMainThreadDispatcher;

void FetchAttributionId(std::shared_ptr<Utilities::ILog> log, std::function<void(const std::string& id)> use) {
  try {
    vendor::adjust::Adjust::GetAdid([use = std::move(use)](std::optional<std::string> adid) {
      // A missing id ends here without a log line.
      if (!adid || adid->empty()) return;
      // Adjust calls back on its own thread; what the id is used for belongs to the main thread.
      CorvaneMainThreadDispatcher::Enqueue([use, id = std::move(*adid)] { use(id); });
    });
  } catch (const std::exception& error) {
    log->Error("Adjust.GetAdid failed.", error);
  }
}

// The pointer must not be null, since rethrowing a null one is undefined. The reference given to
// the callback is good only during the call.
void WithException(const std::exception_ptr& failure, const std::function<void(const std::exception&)>& use) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    use(error);
  } catch (...) {
    use(std::runtime_error(engine::DescribeException(failure)));
  }
}

}  // namespace QuillmoorGames::Bridges::detail
