#pragma once
// CoverBehaviour: a cover template of a level. The path set-up (WPBehaviour) places a copy of a
// template under a waypoint, at coverOffset and coverRot, and puts the copy's eventCover on the
// player's waypoint mover for that waypoint. createPos remembers the last copy placed.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneEvent.h"

class CoverBehaviour : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CoverBehaviour>& fields);

  engine::Transform createPos;
  engine::Vector3 coverOffset;
  engine::Quaternion coverRot;
  engine::SceneEvent eventCover;
};

namespace Controller {
class Cover : public CoverBehaviour {
 public:
  static void DeclareFields(engine::FieldList<Cover>& fields) { fields.Base<CoverBehaviour>(); }
};
}  // namespace Controller
