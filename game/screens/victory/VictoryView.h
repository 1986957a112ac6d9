/*
 * Gathers the scene references of the popup and gives most of them out through plain getters; it
 * has no behaviour of its own. DeclareFields ties each member to a string key, so a new widget
 * needs both a member and a key there. VictoryViewModel writes the texts and switches objects on
 * and off, while VictoryModel reaches the continue button, the bar and the cross-promotion panel
 * through the getters. The widget getters hand out raw pointers that can be null, so test them
 * before use.
 */
#pragma once
// Views::VictoryView: the widgets of the popup of a won level, set in the scene.

#include <vector>

#include "game/screens/victory/GamblingController.h"
#include "game/ui/AnimatedView.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/localization/StringTables.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class VictoryView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<VictoryView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("rewTicket", &VictoryView::rewTicket)
        .Add("earnedMoneyIndicator", &VictoryView::earnedMoneyIndicator)
        .Add("headMoneyIndicator", &VictoryView::headMoneyIndicator)
        .Add("oneShotTwoKillIndicator", &VictoryView::oneShotTwoKillIndicator)
        .Add("totalKillIndicator", &VictoryView::totalKillIndicator)
        .Add("exMoneyIndicator", &VictoryView::exMoneyIndicator)
        .Add("completeIndicator", &VictoryView::completeIndicator)
        .Add("bestDistance", &VictoryView::bestDistance)
        .Add("rutbeTexts", &VictoryView::rutbeTexts)
        .Add("multiplyRewardAdButtonContainer", &VictoryView::multiplyRewardAdButtonContainer)
        .Add("multiplyRewardAdButton", &VictoryView::multiplyRewardAdButton)
        .Add("continueButton", &VictoryView::continueButton)
        .Add("crossPromoLargeCloseButton", &VictoryView::crossPromoLargeCloseButton)
        .Add("m_StringTable", &VictoryView::m_StringTable)
        .Add("crossPromoLargePopup", &VictoryView::crossPromoLargePopup)
        .Add("showGampling", &VictoryView::showGampling)
        .Add("gambling", &VictoryView::gambling)
        .Add("claimCount", &VictoryView::claimCount);
  }

  // The rewarded-ticket badge.
  engine::ui::Image* RewTicket() const { return rewTicket.get(); }
  engine::ui::Text* EarnedMoneyIndicator() const { return earnedMoneyIndicator.get(); }
  engine::ui::Text* CompleteIndicator() const { return completeIndicator.get(); }
  engine::ui::Text* BestDistance() const { return bestDistance.get(); }
  const engine::AssetRef<engine::localization::StringTableCollection>& MStringTable() const { return m_StringTable; }
  engine::ui::Text* HeadMoneyIndicator() const { return headMoneyIndicator.get(); }
  engine::ui::Text* OneShotTwoKillIndicator() const { return oneShotTwoKillIndicator.get(); }
  engine::ui::Text* TotalKillIndicator() const { return totalKillIndicator.get(); }
  engine::ui::Text* ExMoneyIndicator() const { return exMoneyIndicator.get(); }
  // Multiplies the earned coins with a rewarded video (or ticket); its container pulses.
  engine::ui::Button* MultiplyRewardAdButton() const { return multiplyRewardAdButton.get(); }
  engine::ui::Button* ContinueButton() const { return continueButton.get(); }
  engine::ui::Button* CrossPromoLargeCloseButton() const { return crossPromoLargeCloseButton.get(); }
  engine::Transform MultiplyRewardAdButtonContainer() const { return multiplyRewardAdButtonContainer; }
  engine::SceneObject CrossPromoLargePopup() const { return crossPromoLargePopup; }
  // The multiplier bar, and the object shown in its place.
  GamblingController* Gambling() const { return gambling.get(); }
  engine::SceneObject ClaimCount() const { return claimCount; }

  // Switched once per Bind, by whether the ticket count is above 0.
  engine::Ref<engine::ui::Image> rewTicket;
  // Counts to EarnedMoney over 1.5 s, shown like "+ 250"; the other tallies have a count time of
  // 0.
  engine::Ref<engine::ui::Text> earnedMoneyIndicator;
  engine::Ref<engine::ui::Text> headMoneyIndicator;
  engine::Ref<engine::ui::Text> oneShotTwoKillIndicator;
  // Shown like "x7", with no plus sign.
  engine::Ref<engine::ui::Text> totalKillIndicator;
  engine::Ref<engine::ui::Text> exMoneyIndicator;
  engine::Ref<engine::ui::Text> completeIndicator;
  // Written once per Bind with two decimals, such as 123.46 m.
  engine::Ref<engine::ui::Text> bestDistance;
  // Each shows the player's league name.
  std::vector<engine::Ref<engine::ui::Text>> rutbeTexts;
  engine::Transform multiplyRewardAdButtonContainer;
  engine::Ref<engine::ui::Button> multiplyRewardAdButton;
  // Has two separate switches: VictoryViewModel hides and reveals its object, while both that
  // class and VictoryModel set whether it can be pressed.
  engine::Ref<engine::ui::Button> continueButton;
  engine::Ref<engine::ui::Button> crossPromoLargeCloseButton;
  // Supplies the label of bestDistance in the selected locale; the league names do not come from
  // this reference.
  engine::AssetRef<engine::localization::StringTableCollection> m_StringTable;
  // May be unset, so VictoryModel tests it before hiding it.
  engine::SceneObject crossPromoLargePopup;
  // The multiplier bar is switched on for this visit.
  bool showGampling = false;
  // Deactivating its object resets the pick and rewardCount, so it must stay active until Grant
  // has read them.
  engine::Ref<GamblingController> gambling;
  // GamblingSystemController switches this and the bar in opposite directions, so that one stands
  // in for the other.
  engine::SceneObject claimCount;
};

}  // namespace Views
