#pragma once
// The immediate-mode GUI pass: components that override OnGuiPass are called once per frame, after
// every OnAfterUpdate (FrameStage::GuiPass), also headless. The style that labels drawn in that
// pass use is state of the engine, kept until changed:
//
//   void OnGuiPass() override { engine::GuiStyle::Label().fontSize = 24; }
//
// Main thread only.

namespace engine {

struct GuiLabelStyle {
  float fontSize = 0;  // 0: the font's own size
};

class GuiStyle {
 public:
  // The current engine's label style.
  static GuiLabelStyle& Label();
};

}  // namespace engine
