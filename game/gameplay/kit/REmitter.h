#pragma once
// REmitter: a particle effect that comes and goes at random. When it starts it plays its object's
// effect (with the child effects) for a random whole number of seconds in [minSec, maxSec) of game
// time, stops it for another such span, and is then ready again; a check every 1.5 s (the first at
// once) starts the next cycle once it is ready, so one cycle runs at a time.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/Routine.h"
#include "platform/render/Particles.h"

class REmitter : public engine::Component {
 public:
  static constexpr double kHolderInterval = 1.5;

  engine::Ref<engine::render::ParticleEffect> pS;
  int minSec = 1;
  int maxSec = 12;
  bool isReady = false;

  // The repeating check: starts a cycle when the last one has ended.
  void Holder();

  static void DeclareFields(engine::FieldList<REmitter>& fields);
  static void DeclareMessages(engine::MessageList& messages) { messages.Add("Holder", &REmitter::Holder); }

 protected:
  void OnStart() override;

 private:
  engine::Routine Timer();
};
