#pragma once
// Moved to platform/base/Handle.h; this path stays for branches made before the move.

#include "platform/base/Handle.h"  // IWYU pragma: export
