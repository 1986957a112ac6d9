#pragma once
// Rendal::Views::AnimatedView: a screen view that opens and closes with its animations, with an
// optional backdrop shown from the start of the opening to the end of the closing and an optional
// blocker that catches every touch while an animation runs.
//
// A view without its content root or one of its animations is set up wrong: the request writes an
// Error line and ends at once (shown or hidden without animation), so the view never stays busy.

#include "game/ui/ScaleAnimation.h"
#include "game/ui/View.h"

namespace Rendal::Views {

class AnimatedView : public Core::View {
 public:
  static void DeclareFields(engine::FieldList<AnimatedView>& fields);

  using Core::View::Close;
  using Core::View::Open;
  void Open(Callback onComplete) override;
  void Close(Callback onComplete) override;
  void ToggleImmediate(bool state) override;
  // Shows or hides the screen blocker (screens waiting for an ad).
  void ToggleScreenBlocker(bool state);

  engine::SceneObject backgroundBlocker;
  engine::SceneObject screenBlocker;
  engine::SceneObject contentRoot;
  engine::Ref<Animations::IAnimation> openAnimation;
  engine::Ref<Animations::IAnimation> closeAnimation;

 private:
  bool Misconfigured(const engine::Ref<Animations::IAnimation>& animation, const char* which) const;
};

}  // namespace Rendal::Views
