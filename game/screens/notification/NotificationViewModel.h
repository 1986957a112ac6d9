#pragma once
// The notice popup: a header, a message and an OK button, written and opened by
// NotificationViewModel::ShowNotification; OK closes it. Nothing in the game opens it yet.
//
//   UIModule::Instance()->Get<ViewModels::NotificationViewModel>()->ShowNotification("Sorry", "No offer today", "OK");

#include <string>

#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Models {

class NotificationModel {
 public:
  // Closes the notice.
  void Close();
};

}  // namespace Models

namespace Views {

class NotificationView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<NotificationView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("notificationHeaderText", &NotificationView::notificationHeaderText)
        .Add("notificationMessageText", &NotificationView::notificationMessageText)
        .Add("okButtonText", &NotificationView::okButtonText)
        .Add("okButton", &NotificationView::okButton);
  }

  engine::ui::Text* NotificationHeaderText() const { return notificationHeaderText.get(); }
  engine::ui::Text* NotificationMessageText() const { return notificationMessageText.get(); }
  engine::ui::Text* OkButtonText() const { return okButtonText.get(); }
  engine::ui::Button* OkButton() const { return okButton.get(); }

  engine::Ref<engine::ui::Text> notificationHeaderText;
  engine::Ref<engine::ui::Text> notificationMessageText;
  engine::Ref<engine::ui::Text> okButtonText;
  engine::Ref<engine::ui::Button> okButton;
};

}  // namespace Views

namespace ViewModels {

class NotificationViewModel : public Rendal::Core::ViewModel<Views::NotificationView, Models::NotificationModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::NotificationView, Models::NotificationModel>;

  static void DeclareFields(engine::FieldList<NotificationViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;
  // Writes the three texts and opens the notice.
  void ShowNotification(const std::string& headerText, const std::string& message, const std::string& okButtonText);
  // Closes the notice.
  void OnOKButtonClick();

 private:
  engine::ScopedConnection okClicked_;
};

}  // namespace ViewModels
