#pragma once
// The fixture of the SDK module tests that read the settings the game ships (content/Resources):
// fresh singletons, a device clock the test moves by hand, an engine over the shipped content, the
// engine log captured, the main-thread dispatcher running (as the app's first load-time hook makes
// it), the phone's network set by the test, frames stepped on real time.
//
//   class ConsentStart : public ShippedContentFixture {};
//   TEST_F(ConsentStart, ...) { SetOnline(false); module.Initialize(); RunSeconds(7); ... }

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/tests/ProbeModules.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Toskel::testing {

// Debug lines reach the engine log as Info lines.
inline Line Debug(std::string text) { return Info(std::move(text)); }

inline engine::ApplicationSettings ShippedApplication() { return TestApplication("content"); }

class ShippedContentFixture : public SdkFixture {
 protected:
  ShippedContentFixture() : SdkFixture(ShippedApplication()) {
    Utilities::CorvaneMainThreadDispatcher::Instance();
    SetOnline(true);
  }

  void RunSeconds(double seconds, double step = 0.1) { SdkRun::RunSeconds(seconds, step); }
  void RunFrame() { RunSeconds(0.01, 0.01); }
};

}  // namespace QuillmoorGames::Toskel::testing
