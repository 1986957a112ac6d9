#pragma once
// Rendal::Views::SimpleView: a screen view that shows and hides its content root at once (the top
// bar's); its openings and closings end inside Open and Close.

#include "game/ui/View.h"
#include "platform/engine/SceneObject.h"

namespace Rendal::Views {

class SimpleView : public Core::View {
 public:
  static void DeclareFields(engine::FieldList<SimpleView>& fields);

  using Core::View::Close;
  using Core::View::Open;
  void Open(Callback onComplete) override;
  void Close(Callback onComplete) override;
  void ToggleImmediate(bool state) override;

  engine::SceneObject contentRoot;
};

}  // namespace Rendal::Views
