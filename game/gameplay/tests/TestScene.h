#pragma once
// Pieces the gameplay tests' scenes share: an engine over the shipped content, and the shipped
// screens a test needs, made and registered with the screen module.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/ui/UIModule.h"
#include "game/gameplay/characters/AnimationController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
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

// An animation switcher on `character` over an animator that knows every state of `states` (each
// a looping clip of 1 s) and the bool flags `flags`; the state it plays is the animator's current one.
inline Controller::AnimationController* AddAnimatedStates(engine::SceneObject character,
                                                          const std::vector<std::string>& states,
                                                          const std::vector<std::string>& flags = {}) {
  auto controller = std::make_shared<engine::anim::AnimatorController>();
  controller->defaultState = "Idle";
  engine::anim::AnimatorState idle;
  idle.name = "Idle";
  idle.length = 1;
  idle.loop = true;
  controller->states.push_back(idle);
  for (const std::string& name : states) {
    engine::anim::AnimatorState state = idle;
    state.name = name;
    controller->states.push_back(state);
  }
  for (const std::string& name : flags) {
    engine::anim::AnimatorParameter flag;
    flag.name = name;
    flag.type = engine::anim::ParameterType::Bool;
    controller->parameters.push_back(flag);
  }
  auto* animator = character.AddComponent<engine::anim::Animator>();
  animator->setController(controller);
  auto* switcher = character.AddComponent<Controller::AnimationController>();
  switcher->animAll = animator;
  return switcher;
}

// The state `switcher`'s animator plays now.
inline std::string PlayedState(const Controller::AnimationController& switcher) {
  const engine::anim::Animator* animator = switcher.animAll.get();
  return animator ? animator->GetCurrentAnimatorStateInfo().name : std::string();
}

// The rifle's animator: a shot, a bolt cycle and a reload, each back to Idle when it ends.
inline std::shared_ptr<engine::anim::AnimatorController> RifleAnimator() {
  auto controller = std::make_shared<engine::anim::AnimatorController>();
  controller->defaultState = "Idle";
  for (const char* trigger : {"Shoot", "Bolt", "Reload"}) {
    engine::anim::AnimatorParameter parameter;
    parameter.name = trigger;
    controller->parameters.push_back(parameter);
  }
  auto state = [&](const char* name, float length, bool loop) {
    engine::anim::AnimatorState made;
    made.name = name;
    made.length = length;
    made.loop = loop;
    controller->states.push_back(made);
  };
  state("Idle", 1, true);
  state("Shoot", 0.1f, false);
  state("Bolt", 0.3f, false);
  state("Reload", 1, false);
  for (const char* name : {"Shoot", "Bolt", "Reload"}) {
    engine::anim::AnimatorTransition in;
    in.to = name;
    in.conditions.push_back({name, engine::anim::ConditionMode::If, 0});
    controller->transitions.push_back(in);
    engine::anim::AnimatorTransition out;
    out.from = name;
    out.to = "Idle";
    out.hasExitTime = true;
    controller->transitions.push_back(out);
  }
  return controller;
}

}  // namespace gameplay_testing
