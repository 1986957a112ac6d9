/*
 * Looks up the last played level among the tutorials whenever a level loads, creates the match
 * under the in-game panel and calls its Initialize straight away. Nothing happens before
 * Initialize has run, since the level connection is made there.
 */
#include "game/gameplay/tutorial/TutorialManager.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/tutorial/TutorialBaseBehaviour.h"
#include "game/screens/UIManager.h"
#include "platform/base/Log.h"

namespace Managers {

void TutorialManager::DeclareFields(engine::FieldList<TutorialManager>& fields) {
  fields.Add("tutorials", &TutorialManager::tutorials);
}

void TutorialManager::Initialize() {
  levelLoaded_ = LevelManager::LevelLoaded().Connect([this] { OnLevelLoaded(); });
}

void TutorialManager::OnLevelLoaded() {
  const auto entry = tutorials.find(Models::PlayerData::LastPlayedLevel());
  // A level without an entry is normal and passes silently; an entry whose file can't be had is
  // logged.
  if (entry == tutorials.end()) return;
  auto tutorial = entry->second.get();
  if (!tutorial) return engine::Log::Error({}, "[TutorialManager] the tutorial of level " + std::to_string(entry->first) + " is missing");
  UIManager* ui = UIManager::Instance();
  engine::ui::RectTransform* panel = ui ? ui->InGamePanel.get() : nullptr;
  engine::SceneObject created = engine::Instantiate(*tutorial, panel ? panel->transform() : engine::Transform{});
  if (auto* behaviour = created.FindComponent<Behaviours::Tutorial::TutorialBaseBehaviour>()) behaviour->Initialize();
}

}  // namespace Managers
