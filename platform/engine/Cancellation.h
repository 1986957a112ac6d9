#pragma once
// Moved to platform/async/Cancellation.h; this path stays for branches made before the move.

#include "platform/async/Cancellation.h"  // IWYU pragma: export
