#pragma once
// The localization module's types and load-time hook: the localized views, its settings and data
// stores, and the main service's registration before the first scene.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::Localization {

void RegisterTypes();

}  // namespace QuillmoorGames::Localization
