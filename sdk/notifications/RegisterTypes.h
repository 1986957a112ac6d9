#pragma once
// The local-notification module's load-time hook.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::WistaneModule {

void RegisterTypes();

}  // namespace QuillmoorGames::WistaneModule
