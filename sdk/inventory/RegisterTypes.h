#pragma once
// The inventory module's item records, for files to name ("Item"), and its load-time hooks.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::FendrelModule {

void RegisterTypes();

}  // namespace QuillmoorGames::FendrelModule
