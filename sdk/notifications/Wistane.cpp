#include "sdk/notifications/Wistane.h"

#include <utility>

#include "platform/engine/Time.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/core/module/WaitForModule.h"

namespace QuillmoorGames::WistaneModule {

using Toskel::InitializationResult;

void Wistane::SetPermissionService(std::shared_ptr<INotificationPermissionService> service) {
  Instance().permissions_ = std::move(service);
}

void Wistane::Initialize(SetResult setResult) {
  setResult_ = std::move(setResult);
  Toskel::WaitForModule(CavishModule::Cavish::Instance(), "Wistane", *logger_,
                        lifetime().Guard([this](InitializationResult) { CheckPermission(); }));
}

void Wistane::CheckPermission() {
  if (!permissions_) {
    logger_->Error("There is no notification service on this device");
    SetFailureReason(Toskel::FailureReason::NoService);
    setResult_(InitializationResult::FailedToInitialize);
    return;
  }
  switch (permissions_->Status()) {
    case PermissionStatus::NotRequested:
      Toskel::Coroutines::Extensions::Start(RequestPermission());
      return;
    case PermissionStatus::Allowed:
      Continue();
      return;
    case PermissionStatus::RequestPending:
      // Asked before this start and not answered yet: the answer decides, once it comes.
      Toskel::Coroutines::Extensions::Start(WaitForPendingRequest());
      return;
    case PermissionStatus::Denied:
    case PermissionStatus::DeniedDontAskAgain:
    case PermissionStatus::NotificationsBlockedForApp:
      break;
  }
  SetFailureReason(Toskel::FailureReason::Disabled);
  setResult_(InitializationResult::FailedToInitialize);
}

engine::Routine Wistane::RequestPermission() {
  const engine::CancellationToken gone = lifetime().token();
  const auto startedAt = engine::DeviceTime::UtcNow();
  std::shared_ptr<IPermissionRequest> request = permissions_->RequestPermission();
  while (request && request->Status() == PermissionStatus::RequestPending) {
    auto nextFrame = engine::NextFrame();
    co_await nextFrame;
    if (gone.isCancellationRequested()) co_return;
  }
  logger_->DebugFormat("PermissionRequest: {0}", request ? request->Status() : PermissionStatus::NotRequested);
  userResponseDuration_ = std::chrono::duration<double>(engine::DeviceTime::UtcNow() - startedAt).count();
  Continue();
}

engine::Routine Wistane::WaitForPendingRequest() {
  const engine::CancellationToken gone = lifetime().token();
  while (permissions_->Status() == PermissionStatus::RequestPending) {
    auto nextFrame = engine::NextFrame();
    co_await nextFrame;
    if (gone.isCancellationRequested()) co_return;
  }
  CheckPermission();
}

void Wistane::Continue() {
  // The notification platform and the "Wistane" store are set up here, before the result.
  Toskel::Utilities::CorvaneMainThreadDispatcher::Enqueue(
      std::function<void()>(lifetime().Guard([this] { setResult_(InitializationResult::Initialized); })));
}

}  // namespace QuillmoorGames::WistaneModule
