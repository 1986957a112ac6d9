#pragma once
// CrossHair: the scope's crosshair, with a one-time hint panel for armoured enemies. When enabled
// in a level holding an armoured enemy (and the hint was not shown yet) the hint is remembered in
// the player record for that level and the panel opens after 1 s and closes after 6 s of game
// time. Restarting the level where it showed, with the rifle's magazine still full, shows it again.
// The panel's tweens run on real time. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"

class CrossHair : public engine::Component {
 public:
  static constexpr const char* kToggleMessage = "ToggleCommanderInfo";
  static constexpr double kOpenAfterSeconds = 1;
  static constexpr double kCloseAfterSeconds = 6;
  static constexpr float kDimAlpha = 0.42f;

  static void DeclareFields(engine::FieldList<CrossHair>& fields);
  static void DeclareMessages(engine::MessageList& messages) { messages.Add(kToggleMessage, &CrossHair::ToggleCommanderInfo); }

  // Opens the hint panel when it is closed, else closes it.
  void ToggleCommanderInfo();
  void CloseCommanderInfo();
  // Nothing.
  void OpenCommanderInfo() {}

  engine::SceneObject ArmorEnemyInfoObject;
  engine::SceneObject ScaledEnemyInfoObject;
  engine::Ref<engine::ui::Image> BlackBackgroundImage;
  bool commanderIsOpen = false;

 protected:
  void OnEnabled() override;
};
