#pragma once
// The ads module's load-time hook.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::TolvaneModule {

void RegisterTypes();

}  // namespace QuillmoorGames::TolvaneModule
