#pragma once
// AsEnvironment: the scene's environment for the shot. Every bullet adds WindSpeed (units per
// second squared) to its velocity in each physics step; AsSniperManager hands the scene's
// environment to the kit when it is created.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AsEnvironment : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<AsEnvironment>& fields) {
    fields.Add("WindSpeed", &AsEnvironment::WindSpeed);
  }

  engine::Vector3 WindSpeed;
};
