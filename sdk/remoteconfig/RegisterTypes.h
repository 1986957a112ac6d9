#pragma once
// The remote-settings module's load-time hooks.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::CavishModule {

void RegisterTypes();

}  // namespace QuillmoorGames::CavishModule
