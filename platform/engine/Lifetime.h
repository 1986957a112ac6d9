#pragma once
// Moved to platform/async/Lifetime.h; this path stays for branches made before the move.

#include "platform/async/Lifetime.h"  // IWYU pragma: export
