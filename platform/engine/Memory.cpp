/*
 * Asks the C library to return free heap memory, then logs.
 */
#include "platform/engine/Memory.h"

#include <malloc.h>

#include "platform/base/Log.h"

namespace engine {

void Memory::ReleaseUnused() {
  ::malloc_trim(0);
  Log::Debug("Memory", "Released unused memory");
}

}  // namespace engine
