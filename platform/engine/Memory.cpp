#include "platform/engine/Memory.h"

#include <malloc.h>

#include "platform/engine/Log.h"

namespace engine {

void Memory::ReleaseUnused() {
  ::malloc_trim(0);
  Log::Debug("Memory", "Released unused memory");
}

}  // namespace engine
