#pragma once
// The analytics hub's load-time hooks: the hub, the Firebase and attribution services, and the
// placeholder services that stand for vendors this build has no service of.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::OndrelModule {

void RegisterTypes();

}  // namespace QuillmoorGames::OndrelModule
