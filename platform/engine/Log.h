#pragma once
// Moved to platform/base/Log.h; this path stays for branches made before the move.

#include "platform/base/Log.h"  // IWYU pragma: export
