/*
 * Connects to the orchestrator's signals at creation and copies each progress value into the bar.
 * Both connections end at the finished event or at destruction, whichever comes first, because
 * their callbacks capture this.
 */
#include "sdk/startup/orchestrator/SplashUIManager.h"

#include "sdk/startup/orchestrator/GameInitializeManager.h"

namespace QuillmoorGames::GameUtilities::Managers {

void SplashUIManager::DeclareFields(engine::FieldList<SplashUIManager>& fields) {
  fields.Add("_enterButton", &SplashUIManager::_enterButton).Add("_loadingBar", &SplashUIManager::_loadingBar);
}

void SplashUIManager::OnCreate() {
  if (engine::ui::Image* bar = _loadingBar.get()) bar->setFillAmount(0);
  // Done before the manager is looked up, so that without one the bar is still emptied and the
  // button still hidden.
  if (engine::ui::Button* button = _enterButton.get()) button->sceneObject().SetActive(false);
  GameInitializeManager* manager = GameInitializeManager::Instance();
  if (!manager) return;
  progressChanged_ = manager->InitializationProgressChanged().Connect([this](float progress) {
    if (engine::ui::Image* bar = _loadingBar.get()) bar->setFillAmount(progress);
  });
  finished_ = manager->InitializationFinished().Connect([this] { Unsubscribe(); });
}

void SplashUIManager::OnDestroyed() { Unsubscribe(); }

void SplashUIManager::Unsubscribe() {
  progressChanged_.Disconnect();
  finished_.Disconnect();
}

}  // namespace QuillmoorGames::GameUtilities::Managers
