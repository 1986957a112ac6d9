/*
 * Runs a view's opening and closing through its animation components and keeps both blockers in
 * step with them. The base class decides whether a request counts and passes in a completion. Open
 * and Close raise the blockers, hand the content root to the animation and run that completion
 * last. When the root or the animation is missing, the completion still runs, because the base
 * stays busy until it does.
 */
#include "game/ui/AnimatedView.h"

#include <string>

#include "platform/base/Log.h"

namespace Rendal::Views {
namespace {
// Accepts an empty object, so a view may leave out either blocker.
void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}
}  // namespace

void AnimatedView::DeclareFields(engine::FieldList<AnimatedView>& fields) {
  fields.Base<Core::View>()
      .Add("backgroundBlocker", &AnimatedView::backgroundBlocker)
      .Add("screenBlocker", &AnimatedView::screenBlocker)
      .Add("contentRoot", &AnimatedView::contentRoot)
      .Add("openAnimation", &AnimatedView::openAnimation)
      .Add("closeAnimation", &AnimatedView::closeAnimation);
}

bool AnimatedView::Misconfigured(const engine::Ref<Animations::IAnimation>& animation, const char* which) const {
  if (contentRoot && animation) return false;
  engine::Log::Error({}, "[AnimatedView] '" + sceneObject().name() + "' has no " +
                             (contentRoot ? std::string(which) : std::string("contentRoot")) +
                             "; shown without animation");
  return true;
}

void AnimatedView::Open(Callback onComplete) {
  Show(backgroundBlocker, true);
  Show(screenBlocker, true);
  if (Misconfigured(openAnimation, "openAnimation")) {
    Show(contentRoot, true);
    Show(screenBlocker, false);
    onComplete();
    return;
  }
  openAnimation->Play(contentRoot.transform(), lifetime().Guard([this, onComplete] {
    Show(screenBlocker, false);
    onComplete();
  }));
}

void AnimatedView::Close(Callback onComplete) {
  Show(screenBlocker, true);
  // Both ways out share this closure. onComplete comes last because it runs the OnClosed callback,
  // which then finds both blockers already hidden.
  auto finish = [this, onComplete] {
    Show(backgroundBlocker, false);
    Show(screenBlocker, false);
    onComplete();
  };
  if (Misconfigured(closeAnimation, "closeAnimation")) {
    Show(contentRoot, false);
    finish();
    return;
  }
  closeAnimation->Play(contentRoot.transform(), lifetime().Guard(finish));
}

// Hides the screen blocker even when showing, since no animation runs here to hide it later.
void AnimatedView::ToggleImmediate(bool state) {
  Show(contentRoot, state);
  Show(backgroundBlocker, state);
  Show(screenBlocker, false);
}

void AnimatedView::ToggleScreenBlocker(bool state) { Show(screenBlocker, state); }

}  // namespace Rendal::Views
