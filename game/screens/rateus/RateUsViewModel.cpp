/*
 * Binds a row of star buttons to a rating and passes high ratings on to the store review. Bind
 * gives each star its number and resets the texts and colours, so a reopened popup starts unrated.
 * A press goes to Rate, which updates the view first and only then compares the value with
 * PassThreshold, so lower ratings end with the thank-you text.
 */
#include "game/screens/rateus/RateUsViewModel.h"

#include "game/screens/rateus/RateUsReviewController.h"
#include "platform/base/Log.h"
#include "platform/ui/Graphic.h"

namespace ViewModels {
namespace {

constexpr engine::Color kUnrated{0, 0, 0, 0};
constexpr engine::Color kRated{1, 1, 1, 1};

void Show(const engine::ui::Text* text, bool shown) {
  if (text) text->sceneObject().SetActive(shown);
}

void Paint(const engine::Ref<engine::ui::Button>& star, engine::Color colour) {
  engine::ui::Button* button = star.get();
  if (auto* image = button ? button->sceneObject().FindComponent<engine::ui::Image>() : nullptr) {
    image->setColor(colour);
  }
}

}  // namespace

void RateUsViewModel::Bind() {
  Views::RateUsView* shown = View();
  if (auto* button = shown->CloseButton()) closeClicked_ = button->onClick.AddListener([this] { Model->Close(); });
  Show(shown->BeforeEvaluationText(), true);
  Show(shown->AfterEvaluationText(), false);
  // Drops the connections of an earlier Bind, so one press can't call Rate twice.
  starClicked_.clear();
  const auto& stars = shown->Stars();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    Paint(stars[i], kUnrated);
    // Stars count from 1: index 4 gives value 5, which just reaches PassThreshold. An empty entry
    // still uses up its number, so the stars after it keep theirs.
    const int value = static_cast<int>(i) + 1;
    if (engine::ui::Button* star = stars[i].get()) {
      starClicked_.push_back(star->onClick.AddListener([this, value] { Rate(value); }));
    }
  }
}

void RateUsViewModel::Unbind() {
  closeClicked_.Disconnect();
  starClicked_.clear();
}

void RateUsViewModel::Rate(int value) {
  Views::RateUsView* shown = View();
  Show(shown->BeforeEvaluationText(), false);
  Show(shown->AfterEvaluationText(), true);
  const auto& stars = shown->Stars();
  // Value 3 paints indexes 0 to 2; the second bound stops a value above the star count from
  // reading past the end.
  for (int i = 0; i < value && i < static_cast<int>(stars.size()); ++i) Paint(stars[i], kRated);
  if (value < Models::RateUsModel::PassThreshold) return;
  RateUsReviewController* review = RateUsReviewController::Instance();
  if (!review) {
    engine::Log::Error({}, "[RateUs] There is no RateUsReviewController in the scene; the store review can't start");
    return;
  }
  // Started on the controller, so the routine belongs to it and not to this popup.
  review->StartRoutine(review->TriggerNativeRateUsPopup());
}

}  // namespace ViewModels
