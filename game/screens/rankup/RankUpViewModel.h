#pragma once
// ViewModels::RankUpViewModel: the popup of a new rank reached, an animated screen opened by the
// screen manager. Bind shows the rank before and after the level just won side by side and, 0.5 s
// of real time later, slides the old one out to the left and the new one into the middle; the
// close button shows when the new one has arrived and closes the popup with its CloseAction. When
// the level brought no new rank the popup closes by itself as soon as it has opened. Unbind puts
// both ranks back where they were.

#include "game/screens/rankup/RankUpModel.h"
#include "game/screens/rankup/RankUpView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Math.h"
#include "platform/base/Signal.h"
#include "platform/engine/Routine.h"

namespace ViewModels {

class RankUpViewModel : public Rendal::Core::ViewModel<Views::RankUpView, Models::RankUpModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::RankUpView, Models::RankUpModel>;

  static void DeclareFields(engine::FieldList<RankUpViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;
  // Starts the slide 0.5 s of real time from now.
  void MoveRanks();

  engine::Vector3 _oldRankPosition;
  engine::Vector3 _newRankPosition;

 private:
  engine::Routine SlideAfter(float seconds);
  engine::Routine CloseWhenOpened();

  engine::ScopedConnection closeClicked_;
  engine::RoutineHandle slide_;
};

}  // namespace ViewModels
