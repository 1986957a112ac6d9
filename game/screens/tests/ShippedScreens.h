#pragma once
// The screen tests' shared set-up: the shipped content, and shipped screens put in a registry.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/ui/UIModule.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"

namespace Screens::testing {

inline engine::ApplicationSettings ShippedContent() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// Makes each shipped screen "Screens/<name>" and adds its view model to `module`'s registry; the
// files load without a warning or an error.
inline void AddShippedScreens(UIModule& module, std::initializer_list<const char*> names) {
  engine::LogCapture loading;
  for (const char* name : names) {
    auto file = engine::BuiltinResources::Load<engine::ObjectFile>(std::string("Screens/") + name);
    EXPECT_TRUE(file) << name;
    if (!file) continue;
    module.viewModels.push_back(engine::Instantiate(*file).FindComponent<Rendal::Core::ViewModel<>>());
  }
  EXPECT_EQ(loading.Count(engine::LogType::Warning) + loading.Count(engine::LogType::Error), 0u);
}

}  // namespace Screens::testing
