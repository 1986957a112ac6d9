#pragma once
// The consent module's load-time hooks.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::DataUsageConsent {

void RegisterTypes();

}  // namespace QuillmoorGames::DataUsageConsent
