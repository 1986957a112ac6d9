/*
 * Writes the notice's texts before opening it, and keeps OK wired while the popup is bound. OK and
 * the model's Close both end in the view model's Close.
 */
#include "game/screens/notification/NotificationViewModel.h"

#include "game/ui/UIModule.h"

namespace Models {

// Goes through the UI module because the model holds no link to its view model; if either is
// absent, nothing happens.
void NotificationModel::Close() {
  UIModule* module = UIModule::Instance();
  if (auto* notice = module ? module->Get<ViewModels::NotificationViewModel>() : nullptr) notice->Close({});
}

}  // namespace Models

namespace ViewModels {

void NotificationViewModel::Bind() {
  if (auto* button = View()->OkButton()) okClicked_ = button->onClick.AddListener([this] { OnOKButtonClick(); });
}

void NotificationViewModel::Unbind() { okClicked_.Disconnect(); }

void NotificationViewModel::ShowNotification(const std::string& headerText, const std::string& message,
                                             const std::string& okButtonText) {
  Views::NotificationView* shown = View();
  // Without a view the notice is not opened.
  if (!shown) return;
  if (auto* text = shown->NotificationHeaderText()) text->setText(headerText);
  if (auto* text = shown->NotificationMessageText()) text->setText(message);
  if (auto* text = shown->OkButtonText()) text->setText(okButtonText);
  Open({});
}

void NotificationViewModel::OnOKButtonClick() { Close({}); }

}  // namespace ViewModels
