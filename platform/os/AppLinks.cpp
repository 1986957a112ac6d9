/*
 * Keeps the launch link and the activation signal together in one engine-local state, which the
 * accessors share.
 */
#include "platform/os/AppLinks.h"

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"

namespace os {
namespace {

struct LinkState {
  std::string launchUrl;
  engine::Signal<void(const std::string&)> activated;
};

LinkState& State() { return engine::EngineLocal<LinkState>::Get(); }

}  // namespace

const std::string& AppLinks::launchUrl() { return State().launchUrl; }
void AppLinks::SetLaunchUrl(std::string url) { State().launchUrl = std::move(url); }
engine::Sink<void(const std::string&)> AppLinks::Activated() { return State().activated; }

// Logs the link, then emits it to the signal's listeners; the stored launch link stays as it was.
void AppLinks::Activate(const std::string& url) {
  engine::Log::Info("OS", "link activated: " + url);
  State().activated.Emit(url);
}

}  // namespace os
