/*
 * Turns the store client's two callback steps, request and launch, into one routine. Each callback
 * fills an Answer and marks it answered, and the routine waits on that mark before it goes on.
 * Callers find the controller through a per-engine slot that OnStart fills, so a later start
 * replaces an earlier one.
 */
#include "game/screens/rateus/RateUsReviewController.h"

#include <memory>

#include "game/foundation/PlayerData.h"
#include "platform/engine/EngineLocal.h"

namespace {

// The started controller, per engine, held by handle.
struct StartedController {
  engine::Ref<RateUsReviewController> controller;
};

// One step's answer, filled by the client's callback.
struct Answer {
  bool answered = false;
  os::ReviewError error = os::ReviewError::NoError;
  std::optional<os::ReviewHandle> handle;
};

}  // namespace

RateUsReviewController* RateUsReviewController::Instance() {
  StartedController* started = engine::EngineLocal<StartedController>::Find();
  return started ? started->controller.get() : nullptr;
}

void RateUsReviewController::OnStart() { engine::EngineLocal<StartedController>::Get().controller = this; }

engine::Routine RateUsReviewController::TriggerNativeRateUsPopup() {
  // Shared with the callback, so an answer that arrives after the routine has been stopped still
  // has somewhere to go.
  auto request = std::make_shared<Answer>();
  reviewManager.RequestReviewFlow([request](os::ReviewError error, std::optional<os::ReviewHandle> handle) {
    request->answered = true;
    request->error = error;
    request->handle = handle;
  });
  auto untilRequested = engine::WaitUntilTrue([request] { return request->answered; });
  co_await untilRequested;
  // An answer without an error but with no handle ends here too, as there is nothing to launch.
  if (request->error != os::ReviewError::NoError || !request->handle) co_return;

  const os::ReviewHandle handle = *request->handle;
  playReviewInfo = handle;
  auto launch = std::make_shared<Answer>();
  reviewManager.LaunchReviewFlow(handle, [launch](os::ReviewError error) {
    launch->answered = true;
    launch->error = error;
  });
  auto untilEnded = engine::WaitUntilTrue([launch] { return launch->answered; });
  co_await untilEnded;
  // A later run may have stored its own handle during the wait; clearing only an equal one leaves
  // that in place.
  if (playReviewInfo == handle) playReviewInfo.reset();
  if (launch->error == os::ReviewError::NoError) Models::PlayerData::SetRatedUs(true);
}
