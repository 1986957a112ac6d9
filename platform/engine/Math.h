#pragma once
// Moved to platform/base/Math.h; this path stays for branches made before the move.

#include "platform/base/Math.h"  // IWYU pragma: export
