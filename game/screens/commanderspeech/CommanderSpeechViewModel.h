#pragma once
// ViewModels::CommanderSpeechViewModel: the commander's briefing at a level's start. Its view keeps
// the banner's space free with BlankLayout while banners can show.

#include "game/screens/commanderspeech/CommanderSpeechModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace Views {

class CommanderSpeechView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<CommanderSpeechView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>().Add("BlankLayout", &CommanderSpeechView::BlankLayout);
  }

  // Holds the banner's space.
  engine::SceneObject BlankLayout;
};

}  // namespace Views

namespace ViewModels {

class CommanderSpeechViewModel
    : public Rendal::Core::ViewModel<Views::CommanderSpeechView, Models::CommanderSpeechModel> {
 public:
  static void DeclareFields(engine::FieldList<CommanderSpeechViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Views::CommanderSpeechView, Models::CommanderSpeechModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
