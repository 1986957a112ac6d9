#pragma once
// AllyAnimation: a scene character that stands in one animation. When created it plays the state
// named AnimName on its object's animation switcher (AnimationController). Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AllyAnimation : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<AllyAnimation>& fields) { fields.Add("AnimName", &AllyAnimation::AnimName); }

  std::string AnimName;

 protected:
  void OnCreate() override;
};
