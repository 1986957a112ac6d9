#pragma once
// Pieces the gameplay tests' scenes share: an engine over the shipped content, and the shipped
// screens a test needs, made and registered with the screen module.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "game/ui/UIModule.h"
#include "game/ui/ViewModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/ObjectFile.h"

namespace gameplay_testing {

// Settings of an engine that reads the shipped content (items, screens, levels).
inline engine::ApplicationSettings ShippedContent() {
  engine::ApplicationSettings settings;
  settings.identifier = "com.test.app";
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// Each named screen ("TopBar", "Defeat", ...) from content/Resources/Screens, instantiated and
// registered with `module`.
inline void AddShippedScreens(UIModule& module, std::initializer_list<const char*> screens) {
  for (const char* screen : screens) {
    std::ifstream file(std::string(SNIPER_SOURCE_DIR) + "/content/Resources/Screens/" + screen + ".json");
    std::stringstream text;
    text << file.rdbuf();
    auto objects = engine::ObjectFile::Read(nlohmann::json::parse(text.str()), screen);
    EXPECT_TRUE(objects) << screen;
    if (objects) module.viewModels.push_back(engine::Instantiate(*objects).FindComponent<Rendal::Core::ViewModel<>>());
  }
}

}  // namespace gameplay_testing
