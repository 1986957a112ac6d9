#pragma once
// ViewModels::TopBarViewModel: the heads-up bar. Bind subscribes to every value of the model (each
// handler runs at once with init true) and wires the settings, shop and range-exit buttons; Unbind
// removes exactly those. The screen manager opens it at start-up and when the hub map hides; no
// one closes it.
//
// The coin counters count to each new value over 1.75 s of real time ("12,345"), from the number
// shown when a new value comes. The bullet counters take their colour from the value: red below
// 3, green from 3. A head/distance read-out set visible hides itself 2 s of game
// time later; each showing starts its own countdown, and a later change stops none. Main thread.

#include <memory>
#include <string>

#include "game/foundation/NumberAnimator.h"
#include "game/screens/topbar/TopBarModel.h"
#include "game/screens/topbar/TopBarView.h"
#include "game/ui/ViewModel.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class TopBarViewModel : public Rendal::Core::ViewModel<Views::TopBarView, Models::TopBarModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::TopBarView, Models::TopBarModel>;

  // The coin counters' count time and format.
  static constexpr float kMoneyUpdateDuration = 1.75f;
  // How long the head/distance read-out stays after it shows, in game seconds.
  static constexpr float kHeadIndicatorSeconds = 2;

  // The coin counter controller's parameters.
  static const int MoneyIndicatorReset;
  static const int MoneyIndicatorOpen;

  static void DeclareFields(engine::FieldList<TopBarViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;

  // The handlers of the model's values, each given (init, value).
  void OnMoneyChanged(bool init, const int& value);
  void OnPolygonMoneyChanged(bool init, const int& value);
  void OnBulletChanged(bool init, const int& value);
  void VisionButtonState(bool init, const bool& value);
  void VisionText(bool init, const std::string& value);
  void OnLevelChanged(bool init, const int& value);
  // Also called directly (the missions screen): init fires "reset"; "open" follows the value.
  void OnShowMoneyChanged(bool init, const bool& value);
  void OnSettingsButtonStateChanged(bool init, const bool& value);
  void OnLevelIndicatorVisibleChanged(bool init, const bool& value);
  void OnHeadDistanceIndicatorVisibleChanged(bool init, const bool& value);
  // Both touch-guide lines follow their model values.
  void TouchLine(bool init, const bool& value);

  // Waits 2 s of game time, then hides the head/distance read-out.
  engine::Routine CloseHeadIndic();

  std::unique_ptr<Utilities::NumberAnimator> moneyAnimator;
  std::unique_ptr<Utilities::NumberAnimator> polygonMoneyAnimator;
  // The view's shooting-range hint, for gameplay and the range's popups.
  engine::SceneObject polyGonText;

 private:
  engine::ScopedConnection settingsClicked_;
  engine::ScopedConnection shopClicked_;
  engine::ScopedConnection polygonExitClicked_;
};

}  // namespace ViewModels
