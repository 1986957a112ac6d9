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
  Probe(CallLog* log, std::string name) : log_(log), name_(std::move(name)) {}

  std::function<void(Probe&)> onUpdate;  // runs inside Update, after it is recorded
  std::function<void(Probe&)> onAwake;

 protected:
  void Awake() override {
    Record("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override {
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Record(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool focused) override { Record(focused ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Record("Quit"); }

 private:
  void Record(const char* callback) { log_->emplace_back(name_, callback); }
  CallLog* log_;
  std::string name_;
};

}  // namespace engine::testing
