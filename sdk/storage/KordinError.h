#pragma once
// What a store reports to its owner's error callback: the stored data could not be read (and the
// store started empty), or the contents could not be written (and nothing was).
//
//     auto store = Kordin::PlayerPrefs("fendrel", [](KordinError error) {
//       if (error == KordinError::CorruptedFile) ShowInventoryReset();
//     });

#include <functional>

namespace QuillmoorGames::KordinModule {

enum class KordinError : int {
  Unknown = 0,
  CorruptedFile = 1,
};

// Optional for every store. Called on the thread that met the damage: the main thread, except for
// the background load of Kordin::PlayerPrefsAsync, which calls it on its worker thread.
using KordinErrorHandler = std::function<void(KordinError)>;

}  // namespace QuillmoorGames::KordinModule
