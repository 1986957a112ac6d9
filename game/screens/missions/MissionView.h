#pragma once
// Views::MissionView: the widgets of the missions screen, set in the screen layout. The four
// mission rows (kills, head shots, explosions, shots without a miss) are one set of widgets whose
// content follows the page the paged view shows: the sniper ladders (page 0) or the daily missions
// (page 1). The kill row (deadPanel) shows on the daily page only, where it counts won levels.
// The pages are the children of the paged view's content, in order.

#include "game/ui/AnimatedView.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/localization/StringTables.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class MissionView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<MissionView>& fields);

  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Button> missionTutoCloseButton;
  // The claim buttons.
  engine::Ref<engine::ui::Button> headShotButton;
  engine::Ref<engine::ui::Button> explosionButton;
  engine::Ref<engine::ui::Button> deadButton;
  engine::Ref<engine::ui::Button> noMissButton;
  // Each row's count, target and reward.
  engine::Ref<engine::ui::Text> headShotCurrentValue;
  engine::Ref<engine::ui::Text> headShotMaxValue;
  engine::Ref<engine::ui::Text> explosionCurrentValue;
  engine::Ref<engine::ui::Text> explosionMaxValue;
  engine::Ref<engine::ui::Text> deadCurrentValue;
  engine::Ref<engine::ui::Text> deadMaxValue;
  engine::Ref<engine::ui::Text> noMissCurrentValue;
  engine::Ref<engine::ui::Text> noMissMaxValue;
  engine::Ref<engine::ui::Text> rewardDeadValue;
  engine::Ref<engine::ui::Text> rewardHeadValue;
  engine::Ref<engine::ui::Text> rewardExplosionValue;
  engine::Ref<engine::ui::Text> rewardNoMissValue;
  engine::Ref<engine::ui::Text> deadTitle;
  engine::Ref<engine::ui::Text> headTitle;
  engine::Ref<engine::ui::Text> explosionTitle;
  engine::Ref<engine::ui::Text> noMissTitle;
  // The kill row's title on the daily page.
  engine::Ref<engine::ui::Text> levelTitle;
  // The kill row's icon shows one of the two pictures.
  engine::AssetRef<engine::render::Sprite> dailyDeathImage;
  engine::AssetRef<engine::render::Sprite> sniperDeathImage;
  engine::Ref<engine::ui::Image> deathIcon;
  // The two pages: 0 the sniper ladders, 1 the daily missions.
  engine::Ref<engine::ui::PagedScrollView> missionScrollSnap;
  // The time left until the daily reset (written by the missions countdown); daily page only.
  engine::Ref<engine::ui::Text> remaingTimeText;
  engine::SceneObject deadPanel;
  engine::Ref<engine::ui::Canvas> headShotCanvas;
  engine::Ref<engine::ui::Canvas> explosionCanvas;
  engine::Ref<engine::ui::Canvas> deadCanvas;
  engine::Ref<engine::ui::Canvas> noMissCanvas;
  engine::Ref<engine::ui::Canvas> nextButtonCanvas;
  // The first opening's hint over the one claimable mission.
  engine::SceneObject headShotPanel;
  engine::SceneObject explosionPanel;
  engine::SceneObject deaddPanel;
  engine::SceneObject noMissPanel;
  // The page tutorials: missionPanel on the sniper page, missionPanel2 on the daily page.
  engine::SceneObject missionPanel;
  engine::SceneObject missionPanel2;
  // Shown while mission rewards are doubled.
  engine::SceneObject headShotX2;
  engine::SceneObject explosionX2;
  engine::SceneObject deadX2;
  engine::SceneObject noMissX2;
  engine::AssetRef<engine::localization::StringTableCollection> m_StringTable;

 protected:
  void OnCreate() override;
};

}  // namespace Views
