#pragma once
// Rendal::Animations: a screen's opening and closing animations, as components placed beside the
// view that plays them (AnimatedView's openAnimation and closeAnimation).
//
//   { "type": "ScaleAnimation", "id": "open", "fields": { "open": true, "duration": 0.12 } }
//
// ScaleAnimation grows the content root in from nothing (open) or shrinks it out and hides it. It
// runs on unscaled time unless useTimeScale is set, so a screen opens while the game is paused.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Ease.h"

namespace Rendal::Animations {

class IAnimation : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<IAnimation>&) {}
  // Plays on `contentRoot`, then runs `onComplete` (when given).
  virtual void Play(engine::Transform contentRoot, std::function<void()> onComplete) = 0;
};

class ScaleAnimation : public IAnimation {
 public:
  static void DeclareFields(engine::FieldList<ScaleAnimation>& fields);

  // Opening: shows the content root at scale 0 and grows it to 1. Closing: from 1 to 0, then
  // hides the content root's object.
  void Play(engine::Transform contentRoot, std::function<void()> onComplete) override;

  bool open = false;
  bool useTimeScale = false;
  float duration = 0.12f;
  engine::tween::Ease easeMode = engine::tween::Ease::OutBack;
};

}  // namespace Rendal::Animations
