/*
 * Runs the on and off cycle of a particle effect as a routine, while a repeating check starts the
 * next cycle. The two meet in isReady, which Timer clears on entry and sets at its end.
 */
#include "game/gameplay/kit/REmitter.h"

#include "platform/engine/DelayedCalls.h"
#include "platform/engine/RandomNumbers.h"

void REmitter::OnStart() {
  pS = FindComponent<engine::render::ParticleEffect>();
  StartRoutine(Timer());
  engine::CallRepeating(*this, "Holder", 0, kHolderInterval);
}

void REmitter::Holder() {
  if (isReady) StartRoutine(Timer());
}

engine::Routine REmitter::Timer() {
  // Cleared before the first wait, so no check during the cycle starts a second one.
  isReady = false;
  if (engine::render::ParticleEffect* effect = pS.get()) effect->Play(true);
  co_await engine::WaitGameSeconds(engine::RandomNumbers::Get().IntBetween(minSec, maxSec));
  // Fetched again after the wait, as the effect may have gone meanwhile.
  if (engine::render::ParticleEffect* effect = pS.get()) effect->Stop(true);
  co_await engine::WaitGameSeconds(engine::RandomNumbers::Get().IntBetween(minSec, maxSec));
  isReady = true;
}

void REmitter::DeclareFields(engine::FieldList<REmitter>& fields) {
  fields.Add("pS", &REmitter::pS);
  fields.Add("minSec", &REmitter::minSec);
  fields.Add("maxSec", &REmitter::maxSec);
  fields.Add("isReady", &REmitter::isReady);
}
