/*
 * Lists the missions screen's fields for the engine and, on creation, fills the pager from the
 * children of its content when it has no pages yet. Child order in the scene thereby decides the
 * page numbers, which MissionModel::Close relies on when it turns to a page by index.
 */
#include "game/screens/missions/MissionView.h"

namespace Views {

void MissionView::DeclareFields(engine::FieldList<MissionView>& fields) {
  // The compiler checks the member pointers but not the strings, so a name must be kept exactly as
  // spelled, odd ones included. deadPanel and deaddPanel are two separate fields that differ by
  // one letter.
  fields.Base<Rendal::Views::AnimatedView>()
      .Add("closeButton", &MissionView::closeButton)
      .Add("missionTutoCloseButton", &MissionView::missionTutoCloseButton)
      .Add("headShotButton", &MissionView::headShotButton)
      .Add("explosionButton", &MissionView::explosionButton)
      .Add("deadButton", &MissionView::deadButton)
      .Add("noMissButton", &MissionView::noMissButton)
      .Add("headShotCurrentValue", &MissionView::headShotCurrentValue)
      .Add("headShotMaxValue", &MissionView::headShotMaxValue)
      .Add("explosionCurrentValue", &MissionView::explosionCurrentValue)
      .Add("explosionMaxValue", &MissionView::explosionMaxValue)
      .Add("deadCurrentValue", &MissionView::deadCurrentValue)
      .Add("deadMaxValue", &MissionView::deadMaxValue)
      .Add("noMissCurrentValue", &MissionView::noMissCurrentValue)
      .Add("noMissMaxValue", &MissionView::noMissMaxValue)
      .Add("rewardDeadValue", &MissionView::rewardDeadValue)
      .Add("rewardHeadValue", &MissionView::rewardHeadValue)
      .Add("rewardExplosionValue", &MissionView::rewardExplosionValue)
      .Add("rewardNoMissValue", &MissionView::rewardNoMissValue)
      .Add("deadTitle", &MissionView::deadTitle)
      .Add("headTitle", &MissionView::headTitle)
      .Add("explosionTitle", &MissionView::explosionTitle)
      .Add("noMissTitle", &MissionView::noMissTitle)
      .Add("levelTitle", &MissionView::levelTitle)
      .Add("dailyDeathImage", &MissionView::dailyDeathImage)
      .Add("sniperDeathImage", &MissionView::sniperDeathImage)
      .Add("deathIcon", &MissionView::deathIcon)
      .Add("missionScrollSnap", &MissionView::missionScrollSnap)
      .Add("remaingTimeText", &MissionView::remaingTimeText)
      .Add("deadPanel", &MissionView::deadPanel)
      .Add("headShotCanvas", &MissionView::headShotCanvas)
      .Add("explosionCanvas", &MissionView::explosionCanvas)
      .Add("deadCanvas", &MissionView::deadCanvas)
      .Add("noMissCanvas", &MissionView::noMissCanvas)
      .Add("nextButtonCanvas", &MissionView::nextButtonCanvas)
      .Add("headShotPanel", &MissionView::headShotPanel)
      .Add("explosionPanel", &MissionView::explosionPanel)
      .Add("deaddPanel", &MissionView::deaddPanel)
      .Add("noMissPanel", &MissionView::noMissPanel)
      .Add("missionPanel", &MissionView::missionPanel)
      .Add("missionPanel2", &MissionView::missionPanel2)
      .Add("headShotX2", &MissionView::headShotX2)
      .Add("explosionX2", &MissionView::explosionX2)
      .Add("deadX2", &MissionView::deadX2)
      .Add("noMissX2", &MissionView::noMissX2)
      .Add("m_StringTable", &MissionView::m_StringTable);
}

void MissionView::OnCreate() {
  // This override replaces the base version, so AnimatedView's own creation step runs only through
  // this call.
  AnimatedView::OnCreate();
  engine::ui::PagedScrollView* pages = missionScrollSnap.get();
  engine::ui::RectTransform* container = pages ? pages->content.get() : nullptr;
  // A pager that already has pages is left alone, since adding the children again would list them
  // twice. A missing pager also leaves container null, so the first test guards the PageCount
  // call.
  if (!container || pages->PageCount() > 0) return;
  engine::Transform place = container->sceneObject().transform();
  // Direct children are added in order, whatever they hold: the first becomes page 0, the second
  // page 1. An extra child placed in front would move the daily page from 1 to 2, while
  // IsMissionReward would still return 1 for it.
  for (int page = 0; page < place.childCount(); ++page) {
    engine::SceneObject object = place.GetChild(page).sceneObject();
    pages->AddPage(object);
  }
}

}  // namespace Views
