#pragma once
// The loading scene's own managers. Managers::SplashUIManager sets up the scene's screen registry
// and opens its popups; Managers::NotificationManager has nothing to set up yet. Nothing in the
// game's own start-up calls either. Main thread.
//
//   Managers::SplashUIManager::Instance()->Initialize();
//   Managers::SplashUIManager::Instance()->OpenUpdatePopup([] { ... the popup was closed ... });

#include <functional>

#include "game/foundation/SingletonBehaviour.h"

namespace Managers {

class SplashUIManager : public Utilities::SingletonBehaviour<SplashUIManager> {
 public:
  static void DeclareFields(engine::FieldList<SplashUIManager>&) {}

  // Sets up the loading scene's screen registry (SplashUIModule).
  void Initialize();
  // There is no consent popup of the game's own to show: calls onPopupClosed at once.
  void ShowGDPRPopup(std::function<void()> onPopupClosed);
  // Opens the update-offer popup; onPopupClosed runs when it is closed. Without the popup in the
  // registry, an Error line and nothing else.
  void OpenUpdatePopup(std::function<void()> onPopupClosed);
};

class NotificationManager : public Utilities::SingletonBehaviour<NotificationManager> {
 public:
  static void DeclareFields(engine::FieldList<NotificationManager>&) {}

  // Nothing to set up.
  void Initialize() {}
};

}  // namespace Managers
