#pragma once
// Moved to platform/async/Task.h; this path stays for branches made before the move.

#include "platform/async/Task.h"  // IWYU pragma: export
