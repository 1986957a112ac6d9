#pragma once
// The engine's two memory hooks, for a game that wants to give memory back, say when it comes back
// to the foreground:
//
//   engine::Memory::ReleaseUnused();               // the allocator hands free pages back
//   engine::Memory::UnloadUnreferencedAssets();    // the resource cache forgets what nobody holds
//
// Each writes one Debug line (tag "Memory"). Main thread only.

#include <cstddef>

namespace engine {

class Memory {
 public:
  // Returns the memory the allocator keeps but nothing uses to the system.
  // Debug "Released unused memory".
  static void ReleaseUnused();
  // Drops every cached built-in resource that nothing outside the cache holds, and every
  // remembered miss; a later load reads the file again. Assets still held stay cached, so their
  // holders and later loaders keep sharing one object. Debug "Unloaded <n> unreferenced assets".
  // Returns n, the assets dropped (misses not counted).
  static std::size_t UnloadUnreferencedAssets();
};

}  // namespace engine
