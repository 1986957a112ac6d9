#pragma once
// The cross-promotion module's load-time hook.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::AshveldModule {

void RegisterTypes();

}  // namespace QuillmoorGames::AshveldModule
