/*
 * Records which libraries have registered and passes what they add on to the engine's registries.
 * RegisterLibrary notes the name and then runs the library's own function on a LibraryTypes, while
 * UnknownTypeMessage reads the same list to explain a failed type lookup.
 */
#include "platform/engine/LibraryTypes.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {
struct Libraries {
  std::mutex mutex;
  std::vector<std::string> names;
};
Libraries& Registered() {
  static Libraries* libraries = new Libraries;  // never destroyed, like the type registries
  return *libraries;
}
}  // namespace

LibraryTypes& LibraryTypes::LoadHook(LoadPhase phase, std::string name, void (*function)(), int order) {
  LoadHooks::Register({phase, std::move(name), function, order});
  return *this;
}

bool RegisterLibrary(std::string_view library, void (*add)(LibraryTypes& types)) {
  {
    // The lock ends with this block, before add runs: the mutex is not recursive, so an add that
    // asked for RegisteredLibraries under it would hang.
    Libraries& libraries = Registered();
    std::lock_guard lock(libraries.mutex);
    if (std::find(libraries.names.begin(), libraries.names.end(), library) != libraries.names.end()) return false;
    // Noted before add runs, so a nested call for the same library returns false.
    libraries.names.emplace_back(library);
  }
  LibraryTypes types{std::string(library)};
  add(types);
  return true;
}

std::vector<std::string> RegisteredLibraries() {
  Libraries& libraries = Registered();
  std::lock_guard lock(libraries.mutex);
  return libraries.names;
}

std::string UnknownTypeMessage(std::string_view kind, std::string_view name) {
  std::string message = "no " + std::string(kind) + " type is named \"" + std::string(name) + "\"";
  std::vector<std::string> libraries = RegisteredLibraries();
  if (libraries.empty()) return message + ", and no library has registered its types";
  message += "; the libraries registered are ";
  for (std::size_t i = 0; i < libraries.size(); ++i) message += (i ? ", " : "") + libraries[i];
  return message + ", so the one that defines it is not registered";
}

}  // namespace engine
