#pragma once
// ViewModels::GachaShowViewModel: the prize show. Bind shows the closed case under "100%"; the
// reveal then runs once, on unscaled time: the percentage shrinks away after 0.35 s, the text turns
// into the prize's name (translated word by word, upper-cased without language rules), the case
// slides open and plays its opening; at the opening's event the name pops back, the prize's
// picture pops in and flies up, and the shine shows. The continue button shows at once below a
// delay of 0.1 s, else after continueButtonDelay seconds of real time.

#include <memory>

#include "game/foundation/NumberAnimator.h"
#include "game/screens/gacha/GachaShowModel.h"
#include "game/screens/gacha/GachaShowView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/engine/Routine.h"

namespace ViewModels {

class GachaShowViewModel : public Rendal::Core::ViewModel<Views::GachaShowView, Models::GachaShowModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::GachaShowView, Models::GachaShowModel>;

  static void DeclareFields(engine::FieldList<GachaShowViewModel>& fields) {
    fields.Base<Base>().Add("continueButtonDelay", &GachaShowViewModel::continueButtonDelay);
  }

  void Bind() override;
  void Unbind() override;
  void InitializeContinueButtonState();
  void OnFillPercentageInitializedOrChanged(bool init, const float& value);
  void OnLockedChanged(bool init, const bool& value);

  std::unique_ptr<Utilities::NumberAnimator> progressAnimator;
  float continueButtonDelay = 2;

 protected:
  void OnCreate() override;

 private:
  void Reveal();
  void CaseOpened();
  engine::Routine ShowContinueLater(float seconds);

  engine::ScopedConnection continueClicked_;
  engine::RoutineHandle continueRoutine_;
};

}  // namespace ViewModels
