#pragma once
// The SDK core's load-time hooks: the main-thread dispatcher, the loggers, network time and the
// runtime managers.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::Toskel {

void RegisterTypes();

}  // namespace QuillmoorGames::Toskel
