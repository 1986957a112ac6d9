#pragma once
// What a library adds to the program: its component types, its settings-asset types and its
// load-time hooks, in one function, RegisterTypes, declared in the library's RegisterTypes.h. The
// program's composition root (the game in app/, each test binary in its tests/main.cpp) calls the
// RegisterTypes of every library it is made of, lowest layer first, so that what the program holds
// reads in one place:
//
//   // platform/ui/RegisterTypes.cpp
//   void RegisterTypes() {
//     engine::RegisterLibrary("platform_ui", [](engine::LibraryTypes& types) {
//       types.Component<Button>().Component<Toggle>();
//       types.Asset<Theme>();
//       types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Theme::Inject", &Theme::Inject);
//     });
//   }
//
// A library registers once per process: a second RegisterTypes call does nothing, so test binaries
// may register the same set in every test. Each entry knows its library, and a file that names a
// type nobody registered is told which libraries did register (UnknownTypeMessage). Main thread,
// before the first scene loads.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/LoadHooks.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class LibraryTypes {
 public:
  explicit LibraryTypes(std::string library) : library_(std::move(library)) {}

  // Registers T with ComponentTypes, under its simple name unless `name` is given.
  template <class T>
  LibraryTypes& Component(std::string name = {}) {
    ComponentTypes::Register<T>(library_, std::move(name));
    return *this;
  }
  // Registers T with AssetTypes, under its simple name unless `name` is given.
  template <class T>
  LibraryTypes& Asset(std::string name = {}) {
    AssetTypes::Register<T>(library_, std::move(name));
    return *this;
  }
  // Adds a load-time hook (LoadHooks.h); `name` is what a failing hook is logged as.
  LibraryTypes& LoadHook(LoadPhase phase, std::string name, void (*function)(), int order = 0);

  const std::string& library() const { return library_; }

 private:
  std::string library_;
};

// Runs `add` for the library named `library`, once per process; later calls for the same name do
// nothing and return false.
bool RegisterLibrary(std::string_view library, void (*add)(LibraryTypes& types));
// The libraries registered so far, in the order they registered.
std::vector<std::string> RegisteredLibraries();
// The text a file's reader fails with when no `kind` ("component", "settings-asset") type is named
// `name`: it names the libraries that did register, so the one missing from the composition root
// stands out.
std::string UnknownTypeMessage(std::string_view kind, std::string_view name);

}  // namespace engine
