#pragma once
// Views::MapView: the hub map between levels, held by the screen manager. Its continue button
// plays the next level: it runs the callback that Initialize stored, once; the button then stays
// off until the map is shown again, so a second tap during the leaving fade does nothing.
//
//   mapView->Initialize(Models::PlayerData::LastPlayedLevel(), [] { ... fade out, next level ... });
//
// The shooting range's entry (the button, its ad and free-entry marks and the remaining-time
// text) is set by the range's daily countdown.
//
// Main thread only.

#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class MapView : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<MapView>& fields);

  // Stores the level the map shows and the continue button's callback.
  void Initialize(int lastPlayedLevel, std::function<void()> onContinueClicked);
  // Runs the stored callback (when there is one), then turns the continue button off.
  void ContinueButtonClick();
  // The remote value `tutorialKey` as a whole number; when it can't be read or converted, the
  // line "<UNLOCK LEVEL FROM FIREBASE ERROR>: " with the reason, and `ShowLevelId`.
  static int TutorialOpenLevelFireBase(std::string_view tutorialKey, int ShowLevelId);

  engine::Ref<engine::ui::Button> continueButton;
  // The gacha and missions buttons, hidden while a tutorial panel covers them.
  engine::Ref<engine::ui::Button> gachaButton;
  engine::Ref<engine::ui::Button> missionOpenButton;
  // The shooting range's one-time tutorial panel.
  engine::SceneObject polygonTutorialPanel;
  // The gacha screen's one-time tutorial panel.
  engine::SceneObject gatchaTutorialPanel;
  // The continue callback and the level given to Initialize.
  std::function<void()> continueCallback;
  int playedLevel = 0;
  // The shooting range's entry.
  engine::Ref<engine::ui::Button> polygonLevelOpen;
  engine::Ref<engine::ui::Image> PolygonAdIcon;
  engine::Ref<engine::ui::Image> PolygonFreeIcon;
  engine::Ref<engine::ui::Text> PolygonLevelRemainingText;

 protected:
  void OnCreate() override;
  void OnEnabled() override;

 private:
  engine::ScopedConnection continueClicked_;
};

}  // namespace Views
