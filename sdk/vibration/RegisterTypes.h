#pragma once
// The vibration module's load-time hook.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::VibrationModule {

void RegisterTypes();

}  // namespace QuillmoorGames::VibrationModule
