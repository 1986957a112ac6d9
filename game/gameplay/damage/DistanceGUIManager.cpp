/*
 * Records kill distances and shows the head-shot one on the top bar for a second. AddScore stores
 * the distance, raises showdistance and stamps the time; OnUpdate does the showing while the flag
 * is up and ends it when the time has run out. AddScore does not touch hitType, so the kind of hit
 * has to be set from outside.
 */
#include "game/gameplay/damage/DistanceGUIManager.h"

#include <cmath>

#include "game/foundation/PlayerData.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Time.h"

namespace {
struct LastStarted {
  engine::Ref<DistanceGUIManager> instance;
};

ViewModels::TopBarViewModel* TopBar() {
  UIModule* screens = UIModule::Instance();
  return screens ? screens->Get<ViewModels::TopBarViewModel>() : nullptr;
}

void ShowHeadDistance(bool visible) {
  ViewModels::TopBarViewModel* topBar = TopBar();
  if (topBar && topBar->Model) topBar->Model->HeadDistanceIndicatorVisible.Value(visible);
}
}  // namespace

void DistanceGUIManager::DeclareFields(engine::FieldList<DistanceGUIManager>& fields) {
  fields.Add("m_StringTable", &DistanceGUIManager::m_StringTable);
}

DistanceGUIManager* DistanceGUIManager::distanceGUI() {
  engine::Engine* current = engine::Engine::Current();
  return current ? engine::EngineLocal<LastStarted>::Get(*current).instance.get() : nullptr;
}

void DistanceGUIManager::OnStart() {
  engine::EngineLocal<LastStarted>::Get().instance = this;
  // Loaded before kills are compared with it; starting from 0, the first kill would overwrite a
  // better stored record.
  BestDistance = Models::PlayerData::BestDistance();
}

void DistanceGUIManager::AddScore(int /*score*/, float distance) {
  // A kill 60 units away counts as 120 m and replaces a best of 118.5.
  lastestDistance = distance * 2;
  if (lastestDistance > BestDistance) {
    BestDistance = lastestDistance;
    Models::PlayerData::SetBestDistance(BestDistance);
  }
  showdistance = true;
  // Another kill within the second restarts it.
  timeTemp = engine::Time::time();
}

void DistanceGUIManager::OnUpdate() {
  if (!showdistance) return;
  if (hitType == kHeadShot) {
    ShowHeadDistance(true);
    std::string label;
    if (const auto collection = m_StringTable.get()) {
      if (const auto table = collection->GetTable(engine::localization::Locales::selected())) {
        label = LocalizationManager::GetLocalizationString(*table, kHeadShot).value_or("");
      }
    }
    ViewModels::TopBarViewModel* topBar = TopBar();
    Views::TopBarView* view = topBar ? topBar->View() : nullptr;
    if (view && view->headdistanceIndicator) {
      // Rounded down, so 87.9 shows as 87. Without a string table the label is empty and only the
      // distance appears.
      const long metres = long(std::floor(lastestDistance));
      view->headdistanceIndicator->setText(label + " " + std::to_string(metres) + " m.\n");
    }
  }
  if (engine::Time::time() >= timeTemp + kShowSeconds) {
    ShowHeadDistance(false);
    // Cleared so that the next kill does not pass for a head shot unless it is marked as one
    // again.
    hitType.clear();
    showdistance = false;
  }
}
