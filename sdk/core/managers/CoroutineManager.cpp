/*
 * Lends callers the singleton as host for their routines, and cancels the shared token as that
 * singleton is torn down.
 */
#include "sdk/core/managers/CoroutineManager.h"

namespace QuillmoorGames::Toskel::Managers {

void CoroutineManager::OnDestroyed() {
  // Canceled ahead of the base teardown, so the token's holders are signalled before the singleton
  // base handles destruction.
  destroyed_.Cancel();
  SingletonBehaviour::OnDestroyed();
}

}  // namespace QuillmoorGames::Toskel::Managers

namespace QuillmoorGames::Toskel::Coroutines::Extensions {

engine::RoutineHandle Start(engine::Routine routine) {
  Managers::CoroutineManager* manager = Managers::CoroutineManager::Instance();
  return manager ? manager->StartRoutine(std::move(routine)) : engine::RoutineHandle();
}

void Stop(engine::RoutineHandle& handle) {
  if (Managers::CoroutineManager* manager = Managers::CoroutineManager::Instance()) manager->StopRoutine(handle);
}

}  // namespace QuillmoorGames::Toskel::Coroutines::Extensions
