/*
 * Gives the range's targets and catcher one place to reach the screens. The top bar helpers go
 * from UIModule to the top bar's view model and then either to its view, for a widget, or to its
 * model, for a bound value. The blocker and the end popup go through the UIManager found in the
 * scene. Nothing is cached, so each call works with the screens present at that moment, and a
 * missing link ends the call quietly.
 */
#include "game/gameplay/zones/detail/RangeScreens.h"

#include "game/screens/UIManager.h"
#include "game/screens/shootingrange/PolygonEndViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Engine.h"

namespace zones::range {
namespace {

ViewModels::TopBarViewModel* TopBar() {
  UIModule* screens = UIModule::Instance();
  return screens ? screens->Get<ViewModels::TopBarViewModel>() : nullptr;
}

// Each step of the chain may be null, including a view model that has no view yet, and the null is
// passed on to the caller.
engine::ui::Text* HeadText() {
  ViewModels::TopBarViewModel* topBar = TopBar();
  Views::TopBarView* view = topBar ? topBar->View() : nullptr;
  return view ? view->HeadDistanceIndicator() : nullptr;
}

}  // namespace

void ShowBlocker(bool shown) {
  Managers::UIManager* screens = engine::FindFirstOfType<Managers::UIManager>();
  if (screens && screens->_screenBlocker) screens->_screenBlocker.SetActive(shown);
}

void SetHeadText(const std::string& text) {
  if (engine::ui::Text* head = HeadText()) head->setText(text);
}

void SetHeadText(const std::string& text, engine::Color color) {
  if (engine::ui::Text* head = HeadText()) {
    head->setText(text);
    head->setColor(color);
  }
}

// Used as the starting point of the flying coins; without the read-out they start at the origin.
engine::Vector3 HeadTextPosition() {
  engine::ui::Text* head = HeadText();
  return head ? head->transform().position() : engine::Vector3::zero();
}

// Goes through the model's value rather than the widget, so it needs no view.
void ShowHeadIndicator() {
  ViewModels::TopBarViewModel* topBar = TopBar();
  if (topBar && topBar->Model) topBar->Model->HeadDistanceIndicatorVisible.Value(true);
}

void SetPolygonMoney(int coins) {
  ViewModels::TopBarViewModel* topBar = TopBar();
  if (topBar && topBar->Model) topBar->Model->PolygonMoney.Value(coins);
}

void ShowCase(bool shown) {
  ViewModels::TopBarViewModel* topBar = TopBar();
  Views::TopBarView* view = topBar ? topBar->View() : nullptr;
  if (view && view->PolyGonCase()) view->PolyGonCase().SetActive(shown);
}

void OpenEndPopup(int coins) {
  Managers::UIManager* screens = engine::FindFirstOfType<Managers::UIManager>();
  if (!screens) return;
  // The popup is opened before its text is written. The close callback is empty because the range
  // has nothing to do afterwards.
  screens->PolygonEndPopupOpen([] {});
  UIModule* module = UIModule::Instance();
  auto* popup = module ? module->Get<ViewModels::PolygonEndViewModel>() : nullptr;
  Views::PolygonEndView* view = popup ? popup->View() : nullptr;
  if (engine::ui::Text* text = view ? view->PolyGonCaseCoinText() : nullptr) text->setText(std::to_string(coins));
}

std::string Localized(std::string_view key) {
  LocalizationManager* texts = LocalizationManager::Instance();
  // A missing manager and a missing key both give an empty string, so callers can join the result
  // to other text without a check.
  return texts ? texts->GetLocalizationString(key).value_or("") : std::string();
}

}  // namespace zones::range
