/*
 * Dims a light a little in each frame until it is dark.
 */
#include "game/gameplay/kit/MuzzleFlash.h"

#include "platform/engine/Time.h"

void MuzzleFlash::OnUpdate() {
  engine::render::Light* light = lightComp.get();
  if (!light) return;
  if (light->intensity() > 0) light->setIntensity(light->intensity() - Speed * float(engine::Time::deltaTime()));
  // Also catches a subtraction that overshoots: 0.06 less 0.1 gives -0.04, which becomes 0.
  if (light->intensity() < 0.05f) light->setIntensity(0);
}

void MuzzleFlash::DeclareFields(engine::FieldList<MuzzleFlash>& fields) {
  fields.Add("Speed", &MuzzleFlash::Speed);
  fields.Add("lightComp", &MuzzleFlash::lightComp);
}
