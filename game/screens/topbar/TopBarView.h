#pragma once
// Views::TopBarView: the heads-up bar's widgets, set in the scene. A simple view: it shows and
// hides its content root at once.

#include "game/ui/SimpleView.h"
#include "platform/anim/Animator.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class TopBarView : public Rendal::Views::SimpleView {
 public:
  static void DeclareFields(engine::FieldList<TopBarView>& fields);

  // The coin balance, and its controller that slides it open and closed (trigger "reset", bool
  // "open"); the shop button toggles it, and its parent object is the counter's shop group.
  engine::ui::Text* MoneyIndicator() const { return moneyIndicator.get(); }
  engine::anim::Animator* MoneyIndicatorAnimator() const { return moneyIndicatorAnimator.get(); }
  engine::ui::Button* MoneyIndicatorShopButton() const { return moneyIndicatorShopButton.get(); }
  // The shooting range: its coin panel, the coins won so far, the first visit's hint, the early exit.
  engine::SceneObject PolyGonCase() const { return polyGonCase; }
  engine::ui::Text* PolyGonCaseCoinText() const { return polyGonCaseCoinText.get(); }
  engine::SceneObject PolyGonText() const { return polyGonText; }
  engine::ui::Button* BtnPolygonExit() const { return btnPolygonExit.get(); }
  // Bullets left: in ordinary levels and in the shooting range.
  engine::ui::Text* BulletIndicator() const { return bulletIndicator.get(); }
  engine::ui::Text* PolygonBulletIndicator() const { return bulletPolygonIndicator.get(); }
  // The level word and number, or the shooting range's title.
  engine::ui::Text* LevelIndicator() const { return levelIndicator.get(); }
  // The head-shot and shot-distance read-out that gameplay writes.
  engine::ui::Text* HeadDistanceIndicator() const { return headdistanceIndicator.get(); }
  engine::ui::Button* SettingsButton() const { return settingsButton.get(); }
  // The vision-mode label.
  engine::ui::Text* VisionButton() const { return visionButton.get(); }
  // The touch-guide lines.
  engine::SceneObject RightTouchLine() const { return rightTouchLine; }
  engine::SceneObject LeftTouchLine() const { return leftTouchLine; }

  engine::Ref<engine::ui::Text> moneyIndicator;
  engine::Ref<engine::anim::Animator> moneyIndicatorAnimator;
  engine::Ref<engine::ui::Button> moneyIndicatorShopButton;
  engine::SceneObject polyGonCase;
  engine::Ref<engine::ui::Text> polyGonCaseCoinText;
  engine::SceneObject polyGonText;
  engine::Ref<engine::ui::Button> btnPolygonExit;
  engine::Ref<engine::ui::Text> bulletIndicator;
  engine::Ref<engine::ui::Text> bulletPolygonIndicator;
  engine::Ref<engine::ui::Text> levelIndicator;
  engine::Ref<engine::ui::Text> headdistanceIndicator;
  engine::Ref<engine::ui::Button> settingsButton;
  engine::Ref<engine::ui::Text> visionButton;
  engine::SceneObject rightTouchLine;
  engine::SceneObject leftTouchLine;
};

}  // namespace Views
