/*
 * Shows the range's winnings and, on continue, pays them out on the way back to the map. The
 * visit's coins come from Screens::range both times, so this popup keeps no amount of its own.
 * Continue prepares the top bar and the map buttons at once, then leaves payment, departure and
 * closing to the fade's callback. The end model's Close sits here too and takes a separate path
 * that pays nothing.
 */
#include "game/screens/shootingrange/PolygonEndViewModel.h"

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/shootingrange/RangeVisit.h"
#include "game/ui/UIModule.h"

namespace Models {

void PolygonEndModel::Close() {
  UIModule* module = UIModule::Instance();
  if (auto* popup = module ? module->Get<ViewModels::PolygonEndViewModel>() : nullptr) popup->Close({});
}

}  // namespace Models

namespace ViewModels {
namespace {

constexpr float kLeaveFadeSeconds = 1;

}  // namespace

void PolygonEndViewModel::Bind() {
  Views::PolygonEndView* shown = View();
  if (auto* coins = shown->PolyGonCaseCoinText()) coins->setText(std::to_string(Screens::range::Coins()));
  if (auto* button = shown->ContinueButton()) continueClicked_ = button->onClick.AddListener([this] { ContinueOnClick(); });
  Models::PlayerData::SetDidPolygonOpen(true);
}

void PolygonEndViewModel::ContinueOnClick() {
  Screens::range::AnnounceLeaving();
  // The money display is turned on before the fade, and its amount is updated in the fade's
  // callback.
  if (Models::TopBarModel* topBar = Screens::range::TopBar()) topBar->ShowMoney.Value(true);
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (Views::MapView* map = ui ? ui->mapView() : nullptr) {
    for (engine::ui::Button* button : {map->missionOpenButton.get(), map->gachaButton.get()}) {
      if (button) button->sceneObject().SetActive(true);
    }
  }
  // Payment and leaving both hang on the fade's callback, so without the manager there is nothing
  // more to start.
  if (!ui) return;
  ui->FadeIn({},
             lifetime().Guard([this] {
               // Stored first, because the top bar then reads the new total back: 120 coins and 30
               // won show as 150.
               Models::PlayerData::SetCoin(Models::PlayerData::Coin() + Screens::range::Coins());
               if (Models::TopBarModel* topBar = Screens::range::TopBar()) topBar->Money.Value(Models::PlayerData::Coin());
               // Closing is handed to Leave as a callback, so the range decides when the popup
               // goes.
               Screens::range::Leave([this] { CloseImmediate(); });
             }),
             kLeaveFadeSeconds);
  Screens::range::HideTutorialPanel();
}

}  // namespace ViewModels
