#pragma once
// RateUsReviewController: the scene's way to the store's in-app review. TriggerNativeRateUsPopup
// is a routine that asks the store for a review flow, launches it with the handle it got and,
// when the launch reports no error, marks the player as having rated (PlayerData::RatedUs). A
// failed request or launch changes nothing and shows the player nothing.
//
//   if (auto* review = RateUsReviewController::Instance()) review->StartRoutine(review->TriggerNativeRateUsPopup());
//
// Every run keeps its own review handle, so two flows at once never launch each other's handle;
// playReviewInfo names the handle of the flow launched last while it runs. Main thread only.

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/os/Review.h"

class RateUsReviewController : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<RateUsReviewController>&) {}

  // The controller started last in this engine; none before one started or once it is gone.
  static RateUsReviewController* Instance();

  engine::Routine TriggerNativeRateUsPopup();

  // The store's review client.
  os::ReviewClient reviewManager;
  // The review handle of the running flow.
  std::optional<os::ReviewHandle> playReviewInfo;

 protected:
  void OnStart() override;
};
