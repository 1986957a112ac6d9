/*
 * Connects the bar's model to its widgets while the screen is bound. Bind builds the number
 * animators, subscribes one handler per model value and attaches the buttons; Unbind undoes the
 * subscriptions and button links. Data flows from a model write to a handler to a widget, and
 * presses go back through the model. Some handlers write to the model themselves: the settings
 * state drives ShowMoney, and the head-shot read-out switches itself off after a delay.
 */
#include "game/screens/topbar/TopBarViewModel.h"

#include <algorithm>
#include <cctype>

#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/ui/LocalizationManager.h"
#include "platform/engine/Engine.h"

namespace ViewModels {
namespace {

constexpr const char* kLevelKey = "Level";
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
// Below this many bullets the counters turn red.
constexpr int kLowBullets = 3;
// In the shooting range the two counters show the magazine less these many rounds.
constexpr int kRangeCounterOffset = 5;
constexpr int kRangeCounterPolygonOffset = 6;

// Both overloads accept an absent target, so a widget left unset in the scene is skipped.
void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

template <class Widget>
void Show(Widget* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

// Trims blanks at both ends and raises ASCII letters only, so " Level " becomes "LEVEL" and other
// bytes of a UTF-8 word stay as they are. Blank or empty text gives an empty string.
std::string UpperTrimmed(std::string text) {
  // The parameter is unsigned because std::isspace is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
  // base() of the reverse iterator points just past the last non-blank character, so that
  // character is kept.
  text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

const int TopBarViewModel::MoneyIndicatorReset = engine::anim::Animator::StringToHash("reset");
const int TopBarViewModel::MoneyIndicatorOpen = engine::anim::Animator::StringToHash("open");

// The view must exist by now, as its widgets are read without a test. The animators are made
// before the subscriptions because the money handlers return at once while they are null.
void TopBarViewModel::Bind() {
  Views::TopBarView* shown = View();
  moneyAnimator = std::make_unique<Utilities::NumberAnimator>(shown->MoneyIndicator(), kMoneyUpdateDuration,
                                                              &Utilities::NumberAnimator::DefaultFormatter);
  polygonMoneyAnimator = std::make_unique<Utilities::NumberAnimator>(
      shown->PolyGonCaseCoinText(), kMoneyUpdateDuration, &Utilities::NumberAnimator::DefaultFormatter);
  polyGonText = shown->PolyGonText();

  Models::TopBarModel& model = *Model;
  model.Money.Subscribe(this, &TopBarViewModel::OnMoneyChanged);
  model.PolygonMoney.Subscribe(this, &TopBarViewModel::OnPolygonMoneyChanged);
  model.Bullet.Subscribe(this, &TopBarViewModel::OnBulletChanged);
  model.VisionButtonState.Subscribe(this, &TopBarViewModel::VisionButtonState);
  model.VisionText.Subscribe(this, &TopBarViewModel::VisionText);
  model.Level.Subscribe(this, &TopBarViewModel::OnLevelChanged);
  model.ShowMoney.Subscribe(this, &TopBarViewModel::OnShowMoneyChanged);
  model.SettingsButtonState.Subscribe(this, &TopBarViewModel::OnSettingsButtonStateChanged);
  model.LevelIndicatorVisible.Subscribe(this, &TopBarViewModel::OnLevelIndicatorVisibleChanged);
  model.HeadDistanceIndicatorVisible.Subscribe(this, &TopBarViewModel::OnHeadDistanceIndicatorVisibleChanged);
  // Both touch lines share one handler, which reads both values from the model and so needn't know
  // which one changed.
  model.RightTouchLine.Subscribe(this, &TopBarViewModel::TouchLine);
  model.LeftTouchLine.Subscribe(this, &TopBarViewModel::TouchLine);
  Show(shown->LeftTouchLine(), model.LeftTouchLine.Value());

  if (auto* button = shown->SettingsButton()) {
    // The listener captures a raw this, so its connection is kept for Unbind to cut.
    settingsClicked_ = button->onClick.AddListener([this] { Model->OpenSettingsPopup(); });
  }
  if (auto* button = shown->MoneyIndicatorShopButton()) {
    shopClicked_ = button->onClick.AddListener([this] { Model->OpenShop(); });
  }
  if (auto* button = shown->BtnPolygonExit()) {
    polygonExitClicked_ = button->onClick.AddListener([this] { Model->ClosePolygonLevel(); });
  }
}

// Mirrors Bind: a subscription is removed with the same object and method it was made with, so a
// value added there needs its line here too. The animators stay until the next Bind replaces them.
void TopBarViewModel::Unbind() {
  Models::TopBarModel& model = *Model;
  model.Money.Unsubscribe(this, &TopBarViewModel::OnMoneyChanged);
  model.PolygonMoney.Unsubscribe(this, &TopBarViewModel::OnPolygonMoneyChanged);
  model.Bullet.Unsubscribe(this, &TopBarViewModel::OnBulletChanged);
  model.VisionButtonState.Unsubscribe(this, &TopBarViewModel::VisionButtonState);
  model.VisionText.Unsubscribe(this, &TopBarViewModel::VisionText);
  model.Level.Unsubscribe(this, &TopBarViewModel::OnLevelChanged);
  model.ShowMoney.Unsubscribe(this, &TopBarViewModel::OnShowMoneyChanged);
  model.SettingsButtonState.Unsubscribe(this, &TopBarViewModel::OnSettingsButtonStateChanged);
  model.LevelIndicatorVisible.Unsubscribe(this, &TopBarViewModel::OnLevelIndicatorVisibleChanged);
  model.HeadDistanceIndicatorVisible.Unsubscribe(this, &TopBarViewModel::OnHeadDistanceIndicatorVisibleChanged);
  model.RightTouchLine.Unsubscribe(this, &TopBarViewModel::TouchLine);
  model.LeftTouchLine.Unsubscribe(this, &TopBarViewModel::TouchLine);
  settingsClicked_.Disconnect();
  shopClicked_.Disconnect();
  polygonExitClicked_.Disconnect();
}

void TopBarViewModel::OnMoneyChanged(bool init, const int& value) {
  if (!moneyAnimator) return;
  // The initial value goes in through InitializeValue; later ones count up or down from the figure
  // shown.
  if (init) {
    moneyAnimator->InitializeValue(value);
  } else {
    moneyAnimator->UpdateValue(value);
  }
}

void TopBarViewModel::OnPolygonMoneyChanged(bool init, const int& value) {
  if (!polygonMoneyAnimator) return;
  if (init) {
    polygonMoneyAnimator->InitializeValue(value);
  } else {
    polygonMoneyAnimator->UpdateValue(value);
  }
}

// The texts come from the rifle's clip, the colour from the value passed in. With a clip of 8, an
// ordinary level shows "x8" in both counters, while the range shows "x3" and "x2". A value of 2
// paints them red and 3 paints them green.
void TopBarViewModel::OnBulletChanged(bool, const int& value) {
  Views::TopBarView* shown = View();
  engine::ui::Text* bullets = shown->BulletIndicator();
  engine::ui::Text* rangeBullets = shown->PolygonBulletIndicator();
  // The texts come from the scene's own manager, level and rifle; painting the bar must not make a
  // level manager, and without any of the three the texts keep what they show.
  auto* levels = engine::FindFirstOfType<Managers::LevelManager>();
  LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  if (Gun* rifle = Gun::gun.get(); level && rifle) {
    const bool range = level->LevelType == Models::LevelTypes::Polygon;
    const int clip = rifle->Clip;
    if (bullets) bullets->setText("x" + std::to_string(range ? clip - kRangeCounterOffset : clip));
    if (rangeBullets) rangeBullets->setText("x" + std::to_string(range ? clip - kRangeCounterPolygonOffset : clip));
  }
  const engine::Color colour = value < kLowBullets ? kRed : kGreen;
  if (bullets) bullets->setColor(colour);
  if (rangeBullets) rangeBullets->setColor(colour);
}

void TopBarViewModel::VisionButtonState(bool, const bool& value) { Show(View()->VisionButton(), value); }

void TopBarViewModel::VisionText(bool, const std::string& value) {
  if (auto* label = View()->VisionButton()) label->setText(value);
}

// A table word of "Level" and a value of 7 give "LEVEL 7". If the word can't be found, the number
// is still shown after the space.
void TopBarViewModel::OnLevelChanged(bool, const int& value) {
  engine::ui::Text* indicator = View()->LevelIndicator();
  if (!indicator) return;
  std::string word;
  if (LocalizationManager* localization = LocalizationManager::Instance()) {
    word = localization->GetLocalizationString(kLevelKey).value_or("");
  }
  indicator->setText(UpperTrimmed(std::move(word)) + " " + std::to_string(value));
}

void TopBarViewModel::OnShowMoneyChanged(bool init, const bool& value) {
  engine::anim::Animator* animator = View()->MoneyIndicatorAnimator();
  if (!animator) return;
  // The reset trigger is fired only for the initial value; later changes just move the "open"
  // flag.
  if (init) animator->SetTrigger(MoneyIndicatorReset);
  animator->SetBool(MoneyIndicatorOpen, value);
}

void TopBarViewModel::OnSettingsButtonStateChanged(bool, const bool& value) {
  Views::TopBarView* shown = View();
  Show(shown->SettingsButton(), value);
  if (auto* shopButton = shown->MoneyIndicatorShopButton()) {
    // The whole group around the shop button is switched, not just the button. A button without a
    // parent is left alone.
    if (engine::Transform group = shopButton->sceneObject().transform().parent()) Show(group.sceneObject(), value);
  }
  // This overrides an earlier press of the shop button: showing the settings button also slides
  // the counter open, and hiding it slides it closed.
  Model->ShowMoney.Value(value);
}

void TopBarViewModel::OnLevelIndicatorVisibleChanged(bool, const bool& value) {
  Show(View()->LevelIndicator(), value);
}

void TopBarViewModel::OnHeadDistanceIndicatorVisibleChanged(bool, const bool& value) {
  Show(View()->HeadDistanceIndicator(), value);
  // Only true starts the timer. The routine's own write of false comes back through this handler,
  // hides the text and starts nothing new.
  if (value) StartRoutine(CloseHeadIndic());
}

void TopBarViewModel::TouchLine(bool, const bool&) {
  Views::TopBarView* shown = View();
  Show(shown->RightTouchLine(), Model->RightTouchLine.Value());
  Show(shown->LeftTouchLine(), Model->LeftTouchLine.Value());
}

engine::Routine TopBarViewModel::CloseHeadIndic() {
  // The wait counts game time, so the read-out stays up while the game is paused.
  co_await engine::WaitGameSeconds(kHeadIndicatorSeconds);
  Model->HeadDistanceIndicatorVisible.Value(false);
}

}  // namespace ViewModels
