#pragma once
// AsSniperManager: hands the scene's environment (its wind) to the kit when it is created; with no
// environment in the scene the kit has none and bullets fly without wind.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AsSniperManager : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<AsSniperManager>&) {}

 protected:
  void OnCreate() override;
};
