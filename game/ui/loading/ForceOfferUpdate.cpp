/*
 * Wires the popup's two buttons while it is open and routes the close click through the model,
 * which finds the popup again in the registry and closes it with its stored action.
 */
#include "game/ui/loading/ForceOfferUpdate.h"

#include "game/foundation/AppSettings.h"
#include "game/ui/GameLinks.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Application.h"

namespace Models {

void ForceOfferUpdateModel::Close() {
  SplashUIModule* module = SplashUIModule::Instance();
  // CloseAction is passed as a copy and stays in the model, so a later close runs it again unless
  // it is replaced.
  if (auto* popup = module ? module->Get<ViewModels::ForceOfferUpdateViewModel>() : nullptr) popup->Close(CloseAction);
}

}  // namespace Models

namespace ViewModels {

void ForceOfferUpdateViewModel::Bind() {
  Views::ForceOfferUpdateView* shown = View();
  if (auto* button = shown->UpdateButton()) {
    updateClicked_ = button->onClick.AddListener([] { engine::Application::OpenURL(GameLinks::Load()->StorePage()); });
  }
  if (auto* button = shown->CloseButton()) {
    // Set on each Bind, in both directions, so the button returns once ForceUpdate is off.
    button->sceneObject().SetActive(!Utilities::AppSettings::ForceUpdate);
    if (!Utilities::AppSettings::ForceUpdate) closeClicked_ = button->onClick.AddListener([this] { Model->Close(); });
  }
}

void ForceOfferUpdateViewModel::Unbind() {
  updateClicked_.Disconnect();
  closeClicked_.Disconnect();
}

}  // namespace ViewModels
