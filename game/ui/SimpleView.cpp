/*
 * Switches the content root on or off and runs the completion before returning, so a request made
 * through View::Open has already ended when that call returns. Without a content root the
 * completion still runs.
 */
#include "game/ui/SimpleView.h"

namespace Rendal::Views {

void SimpleView::DeclareFields(engine::FieldList<SimpleView>& fields) {
  fields.Base<Core::View>().Add("contentRoot", &SimpleView::contentRoot);
}

void SimpleView::Open(Callback onComplete) {
  ToggleImmediate(true);
  onComplete();
}

void SimpleView::Close(Callback onComplete) {
  ToggleImmediate(false);
  onComplete();
}

void SimpleView::ToggleImmediate(bool state) {
  if (contentRoot) contentRoot.SetActive(state);
}

}  // namespace Rendal::Views
