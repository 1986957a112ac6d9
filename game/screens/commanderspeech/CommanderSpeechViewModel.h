#pragma once
// ViewModels::CommanderSpeechViewModel: the commander's briefing at a level's start. Binding
// unfolds the speech panel (its width from 0 to 1 over 0.7 s, overshooting, on real time), types
// the text out on game time (0.5 s, then a character every 0.01 s; "click to continue" shows once
// it is complete) and closes the briefing 7.5 game seconds after it opened. A tap on the
// background empties the text and closes it at once. Both routines end when the briefing unbinds,
// so a briefing reopened soon after is neither closed early nor typed over by the last one's.
// Its view keeps the banner's space free with BlankLayout while banners can show (the screen
// manager).

#include <string>

#include "game/screens/commanderspeech/CommanderSpeechModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class CommanderSpeechView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<CommanderSpeechView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("SpeechPanel", &CommanderSpeechView::SpeechPanel)
        .Add("BlackBackgroundButton", &CommanderSpeechView::BlackBackgroundButton)
        .Add("CommenderSpeechText", &CommanderSpeechView::CommenderSpeechText)
        .Add("ClickToContinue", &CommanderSpeechView::ClickToContinue)
        .Add("BlankLayout", &CommanderSpeechView::BlankLayout)
        .Add("ArmoredEnemyInfo", &CommanderSpeechView::ArmoredEnemyInfo)
        .Add("BlackBackgroundImage", &CommanderSpeechView::BlackBackgroundImage);
  }

  // The panel that unfolds.
  engine::SceneObject SpeechPanel;
  // The full-screen background: a tap closes the briefing.
  engine::Ref<engine::ui::Button> BlackBackgroundButton;
  engine::Ref<engine::ui::Text> CommenderSpeechText;
  engine::Ref<engine::ui::Text> ClickToContinue;
  // Holds the banner's space.
  engine::SceneObject BlankLayout;
  // Scene content the briefing does not touch.
  engine::SceneObject ArmoredEnemyInfo;
  engine::SceneObject BlackBackgroundImage;
};

}  // namespace Views

namespace ViewModels {

class CommanderSpeechViewModel
    : public Rendal::Core::ViewModel<Views::CommanderSpeechView, Models::CommanderSpeechModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::CommanderSpeechView, Models::CommanderSpeechModel>;

  static constexpr float kUnfoldSeconds = 0.7f;
  static constexpr float kTypingDelay = 0.5f;
  static constexpr float kCharacterSeconds = 0.01f;
  static constexpr float kAutoCloseSeconds = 7.5f;

  static void DeclareFields(engine::FieldList<CommanderSpeechViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;
  // The background tap: the text emptied, the briefing closed.
  void BackGroundClose();

 private:
  engine::Routine TypeSpeech(std::string text);
  engine::Routine AutoClose();

  engine::ScopedConnection backgroundClicked_;
  engine::RoutineHandle typing_;
  engine::RoutineHandle autoClose_;
};

}  // namespace ViewModels
