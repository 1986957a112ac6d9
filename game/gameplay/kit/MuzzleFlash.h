#pragma once
// MuzzleFlash: the light of a shot fading out: `Speed` intensity a second of game time, then off
// once it is below 0.05.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/render/Light.h"

class MuzzleFlash : public engine::Component {
 public:
  float Speed = 1.0f;
  engine::Ref<engine::render::Light> lightComp;
  static void DeclareFields(engine::FieldList<MuzzleFlash>& fields);

 protected:
  void OnStart() override { lightComp = FindComponent<engine::render::Light>(); }
  void OnUpdate() override;
};
