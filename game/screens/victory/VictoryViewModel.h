#pragma once
// ViewModels::VictoryViewModel: the popup of a won level, an animated screen opened by the screen
// manager a moment after the level ends. Bind shows the ticket badge, counts each figure in its
// own text (the earned coins in 1.5 s, the others at once), writes the best shot distance and
// the player's league, switches the multiplier bar on for this level or not, pulses the multiply
// button while a rewarded video can be watched, and reveals the continue button 2 s later.
// Unbind removes what Bind added and switches the bar off.

#include <memory>

#include "game/foundation/NumberAnimator.h"
#include "game/screens/victory/VictoryModel.h"
#include "game/screens/victory/VictoryView.h"
#include "game/ui/ViewModel.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class VictoryViewModel : public Rendal::Core::ViewModel<Views::VictoryView, Models::VictoryModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::VictoryView, Models::VictoryModel>;

  static void DeclareFields(engine::FieldList<VictoryViewModel>& fields) { fields.Base<Base>(); }

  // Seconds before the continue button shows.
  float continueButtonDelay() const { return 2; }

  void Bind() override;
  void Unbind() override;

  // Reads the bar's remote switch ("hitRewardShow") into the settings asset and the view, and
  // shows the bar when the levels played are a multiple of levelShowIndex (at least 1) +
  // moreIndex; otherwise shows claimCount in its place.
  void GamblingSystemController();
  // Hides the continue button, then shows it with a pop 2 s of real time later.
  void InitializeContinueButtonState();
  // The multiply button: pulsing and usable while `value`, still and unusable otherwise.
  void OnCanWatchAdInitializedOrChanged(bool init, const bool& value);
  void OnMoneyInitializedOrChanged(bool init, const int& value);
  void OnHeadMoneyInitializedOrChanged(bool init, const int& value);
  void OnShotKillInitializedOrChanged(bool init, const int& value);
  void OnExMoneyInitializedOrChanged(bool init, const int& value);
  void OnLevelCompleteInitializedOrChanged(bool init, const int& value);
  void OnTotalKillInitializedOrChanged(bool init, const int& value);

  // The model's delays: `callback` after `seconds` of real time, unless this screen goes first.
  void RunAfterRealSeconds(float seconds, std::function<void()> callback);

 private:
  void WriteBestDistance();
  void WriteLeagueName();
  engine::Routine Delayed(float seconds, std::function<void()> callback);
  engine::Routine RevealContinueButton();

  std::unique_ptr<Utilities::NumberAnimator> moneyAnimator, headAnimator, oneShotAnimator, exAnimator,
      levelComAnimator, totalAnimator;
  engine::ScopedConnection continueClicked_, crossPromoCloseClicked_, multiplyClicked_;
};

}  // namespace ViewModels
