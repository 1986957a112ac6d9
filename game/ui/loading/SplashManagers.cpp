/*
 * Forwards the loading scene's requests to its screen registry, which has to be initialized before
 * the update popup can open.
 */
#include "game/ui/loading/SplashManagers.h"

#include "game/ui/UIModule.h"
#include "game/ui/loading/ForceOfferUpdate.h"
#include "platform/base/Log.h"

namespace Managers {

void SplashUIManager::Initialize() {
  if (SplashUIModule* registry = SplashUIModule::Instance()) registry->InitializeModule();
}

void SplashUIManager::ShowGDPRPopup(std::function<void()> onPopupClosed) {
  // Calling an empty std::function throws, hence the test.
  if (onPopupClosed) onPopupClosed();
}

void SplashUIManager::OpenUpdatePopup(std::function<void()> onPopupClosed) {
  SplashUIModule* registry = SplashUIModule::Instance();
  auto* popup = registry ? registry->Get<ViewModels::ForceOfferUpdateViewModel>() : nullptr;
  // Model is null until the view model's Initialize has run.
  if (!popup || !popup->Model) {
    engine::Log::Error({}, "[SplashUIManager] The splash screens have no update popup; it can't open");
    return;
  }
  // Stored before opening, replacing any earlier action, so even an immediate close finds it.
  popup->Model->CloseAction = std::move(onPopupClosed);
  popup->Open({});
}

}  // namespace Managers
