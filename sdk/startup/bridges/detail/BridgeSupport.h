#pragma once
// What the vendor-SDK bridges share.
//
// FetchAttributionId: the attribution device id, asked of Adjust, which answers on its own thread,
// handed to `use` on the main thread (at the dispatcher's next drain). No id, or an empty one:
// `use` is not called. A lookup that throws is logged as an Error on `log` and goes no further.
//
// WithException: `use` gets the failure as a std::exception (one that is not is described by
// engine::DescribeException), for the log calls that take one.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "sdk/core/logging/ILog.h"

namespace QuillmoorGames::Bridges::detail {

void FetchAttributionId(std::shared_ptr<Utilities::ILog> log, std::function<void(const std::string& id)> use);

void WithException(const std::exception_ptr& failure, const std::function<void(const std::exception&)>& use);

}  // namespace QuillmoorGames::Bridges::detail
