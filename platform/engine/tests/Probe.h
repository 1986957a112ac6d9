/*
 * Writes each callback of a component into a log that the test owns and several probes can share,
 * which shows the order across components. The entry is made before the optional hook runs, so
 * whatever the hook sets off is listed after it.
 */
#pragma once
// A component that records every callback it receives, for order tests.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine::testing {

using CallLog = std::vector<std::pair<std::string, std::string>>;  // (probe name, callback)

class Probe : public Component {
 public:
  // The log must outlive the probe, which writes to it even in OnDestroyed.
  Probe(CallLog* log, std::string name) : log_(log), name_(std::move(name)) {}

  std::function<void(Probe&)> onUpdate;  // runs inside Update, after it is recorded
  // Runs inside OnCreate. On an active object that happens during the adding itself, so set this
  // beforehand.
  std::function<void(Probe&)> onAwake;

 protected:
  void OnCreate() override {
    Record("OnCreate");
    if (onAwake) onAwake(*this);
  }
  void OnEnabled() override { Record("OnEnabled"); }
  void OnStart() override { Record("OnStart"); }
  void OnFixedStep() override { Record("OnFixedStep"); }
  void OnUpdate() override {
    Record("OnUpdate");
    if (onUpdate) onUpdate(*this);
  }
  void OnAfterUpdate() override { Record("OnAfterUpdate"); }
  void OnDisabled() override { Record("OnDisabled"); }
  void OnDestroyed() override { Record("OnDestroyed"); }
  void OnAppPause(bool paused) override { Record(paused ? "Pause(true)" : "Pause(false)"); }
  void OnAppFocus(bool focused) override { Record(focused ? "Focus(true)" : "Focus(false)"); }
  void OnAppQuit() override { Record("Quit"); }

 private:
  void Record(const char* callback) { log_->emplace_back(name_, callback); }
  CallLog* log_;
  std::string name_;
};

}  // namespace engine::testing
