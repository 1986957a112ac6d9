#include "game/screens/map/MapView.h"

#include <exception>
#include <optional>
#include <string>

#include "game/foundation/Utilities.h"
#include "platform/base/Log.h"
#include "platform/standins/firebase/RemoteConfig.h"

namespace Views {

void MapView::DeclareFields(engine::FieldList<MapView>& fields) {
  fields.Add("continueButton", &MapView::continueButton)
      .Add("gachaButton", &MapView::gachaButton)
      .Add("missionOpenButton", &MapView::missionOpenButton)
      .Add("polygonTutorialPanel", &MapView::polygonTutorialPanel)
      .Add("gatchaTutorialPanel", &MapView::gatchaTutorialPanel)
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

int MapView::TutorialOpenLevelFireBase(std::string_view tutorialKey, int ShowLevelId) {
  std::string problem;
  try {
    const std::string text =
        vendor::firebase::FirebaseRemoteConfig::DefaultInstance().GetValue(std::string(tutorialKey)).StringValue();
    if (std::optional<int> level = Utilities::ParseWholeNumber(text, &problem)) return *level;
  } catch (const std::exception& error) {
    problem = error.what();
  }
  engine::Log::Info({}, "<UNLOCK LEVEL FROM FIREBASE ERROR>: " + problem);
  return ShowLevelId;
}

void MapView::OnCreate() {
  if (auto* button = continueButton.get()) continueClicked_ = button->onClick.AddListener([this] { ContinueButtonClick(); });
}

void MapView::OnEnabled() {
  if (auto* button = continueButton.get()) button->setInteractable(true);
}

}  // namespace Views
