#pragma once
// AsRagdollReplace: names the object a ragdoll should face; when left empty, the root of its own
// hierarchy, filled in when it starts.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AsRagdollReplace : public engine::Component {
 public:
  engine::SceneObject lootAtObject;
  static void DeclareFields(engine::FieldList<AsRagdollReplace>& fields) {
    fields.Add("lootAtObject", &AsRagdollReplace::lootAtObject);
  }

 protected:
  void OnStart() override {
    if (!lootAtObject) lootAtObject = transform().root().sceneObject();
  }
};
