#include "game/screens/map/MapView.h"

namespace Views {

void MapView::DeclareFields(engine::FieldList<MapView>& fields) {
  fields.Add("continueButton", &MapView::continueButton)
      .Add("gachaButton", &MapView::gachaButton)
      .Add("missionOpenButton", &MapView::missionOpenButton)
      .Add("polygonTutorialPanel", &MapView::polygonTutorialPanel)
      .Add("polygonLevelOpen", &MapView::polygonLevelOpen)
      .Add("PolygonAdIcon", &MapView::PolygonAdIcon)
      .Add("PolygonFreeIcon", &MapView::PolygonFreeIcon)
      .Add("PolygonLevelRemainingText", &MapView::PolygonLevelRemainingText);
}

void MapView::Initialize(int lastPlayedLevel, std::function<void()> onContinueClicked) {
  playedLevel = lastPlayedLevel;
  continueCallback = std::move(onContinueClicked);
}

void MapView::ContinueButtonClick() {
  if (continueCallback) continueCallback();
  if (auto* button = continueButton.get()) button->setInteractable(false);
}

void MapView::OnCreate() {
  if (auto* button = continueButton.get()) continueClicked_ = button->onClick.AddListener([this] { ContinueButtonClick(); });
}

void MapView::OnEnabled() {
  if (auto* button = continueButton.get()) button->setInteractable(true);
}

}  // namespace Views
