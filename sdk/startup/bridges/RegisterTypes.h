#pragma once
// The vendor bridges' load-time hooks: each bridge starts after the first scene.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::Bridges {

void RegisterTypes();

}  // namespace QuillmoorGames::Bridges
