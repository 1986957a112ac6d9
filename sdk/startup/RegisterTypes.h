#pragma once
// The start-up's settings assets and components, for files to name ("GameConfig",
// "GameInitializeManager", ...), and the load-time hooks of the start-up tracker and forced update.
//
// The start-up runs the whole SDK, so a program that starts it registers every library the SDK is
// made of; RegisterSdkTypes does that in one call, lowest layer first (the widgets and animations
// the SDK's screens use, then the SDK's own libraries, this one last). Programs call it once, from
// their composition root, before the first scene loads.

namespace QuillmoorGames::GameUtilities {

// sdk_startup alone.
void RegisterTypes();
// platform_ui, platform_anim, then every SDK library with types or hooks, ending with sdk_startup.
void RegisterSdkTypes();

}  // namespace QuillmoorGames::GameUtilities
