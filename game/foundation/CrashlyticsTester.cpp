/*
 * Counts down once per update and throws when the counter falls below zero.
 */
#include "game/foundation/CrashlyticsTester.h"

#include <stdexcept>

namespace Utilities {

void CrashlyticsTester::OnUpdate() {
  if (--updatesBeforeException < 0) {
    // Reset before the throw; otherwise every later update would throw too.
    updatesBeforeException = 60;
    throw std::runtime_error("test exception please ignore");
  }
}

}  // namespace Utilities
