#pragma once
// Utilities::CrashlyticsTester: a test aid that checks crash reporting end to end. It throws
// "test exception please ignore" on its first frame and then once every 61 frames. No shipped
// scene holds it; add it by hand on a developer build.

#include "platform/engine/Component.h"

namespace Utilities {

class CrashlyticsTester : public engine::Component {
 public:
  int updatesBeforeException = 0;

 protected:
  void OnUpdate() override;
};

}  // namespace Utilities
