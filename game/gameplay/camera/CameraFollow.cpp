#include "game/gameplay/camera/CameraFollow.h"

namespace Miscellaneous::Camera {

engine::Ref<CameraFollow> CameraFollow::cam;

void CameraFollow::DeclareFields(engine::FieldList<CameraFollow>& fields) {
  fields.Add("Offset", &CameraFollow::Offset).Add("SmoothTime", &CameraFollow::SmoothTime);
}

}  // namespace Miscellaneous::Camera
