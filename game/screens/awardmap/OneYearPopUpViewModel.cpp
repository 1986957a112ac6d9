/*
 * Starts the award event when the popup binds, storing the current level as the base for the map's
 * milestones, and hands the close tap to the model.
 */
#include "game/screens/awardmap/OneYearPopUpViewModel.h"

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/screens/ScreenButtons.h"
#include "platform/base/Log.h"

namespace ViewModels {

using Models::PlayerData;

void OneYearPopUpViewModel::Bind() {
  if (Views::OneYearPopUpView* view = View()) {
    closeClicked_ = Screens::Wire(view->closeButton.get(), [this] { Model->Close(); });
  }
  PlayerData::SetIsFirstDayOneYearLevel(true);
  // Each bind overwrites the base: bound at level 12, the first milestone becomes 37.
  PlayerData::SetCanBuyOneYearLevel(PlayerData::LastPlayedLevel());
  engine::Log::Info({}, "CanBuyOneYearLevel: " + std::to_string(PlayerData::CanBuyOneYearLevel()));
}

void OneYearPopUpViewModel::Unbind() { closeClicked_ = {}; }

}  // namespace ViewModels
