#include "sdk/startup/orchestrator/VersionTextManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"

namespace QuillmoorGames::GameUtilities::Managers {

void VersionTextManager::DeclareFields(engine::FieldList<VersionTextManager>& fields) {
  fields.Add("_versionText", &VersionTextManager::_versionText)
      .Add("_commitHashSizeLimit", &VersionTextManager::_commitHashSizeLimit);
}

void VersionTextManager::OnCreate() {
  // The label on the same object stands in when none was set, as it would have been at edit time.
  if (!_versionText) _versionText = sceneObject().FindComponent<engine::ui::Text>();
  UpdateVersionText();
}

void VersionTextManager::UpdateVersionText() {
  engine::ui::Text* label = _versionText.get();
  if (!label) return;
  std::string text = std::string("v").append(engine::Application::version());
  if (auto commit = engine::BuiltinResources::Load<engine::TextAsset>("commit_hash")) {
    text.append("-").append(commit->text(), 0, _commitHashSizeLimit);
  }
  label->setText(text);
}

}  // namespace QuillmoorGames::GameUtilities::Managers
