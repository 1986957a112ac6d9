#pragma once
// A module's start that needs another module first:
//
//   WaitForModule(Cavish::Instance(), "Wistane", *logger_, [self](InitializationResult) { ... });
//
// goes on once the other module has reached a final state, whichever it is (at once when it has),
// and when it is not ready yet says so first: Warn "Cavish is required for Wistane. Will continue
// after Cavish initialization".

#include <string>
#include <string_view>
#include <typeinfo>

#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/contracts/IAsyncInitialize.h"
#include "sdk/core/logging/ILog.h"

namespace QuillmoorGames::Toskel {

template <class Required>
void WaitForModule(Required& required, std::string_view waiting, ::QuillmoorGames::Utilities::ILog& log,
                   IAsyncInitialize::ReadyCallback then) {
  if (!required.Ready()) {
    const std::string name = SimpleTypeName(typeid(Required));
    log.Warn(name + " is required for " + std::string(waiting) + ". Will continue after " + name + " initialization");
  }
  required.WhenReady(std::move(then));
}

}  // namespace QuillmoorGames::Toskel
