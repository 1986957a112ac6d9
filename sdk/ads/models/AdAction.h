#pragma once
// AdAction: what happened to an ad, as the ads module reports it: the event "ad_" + the lower-case
// name ("ad_shown", "ad_watched"). The controllers report Shown and Watched.

#include <string_view>

namespace QuillmoorGames::TolvaneModule {

enum class AdAction { Unknown = 0, Loaded = 1, Shown = 2, Watched = 3, Aborted = 4, Clicked = 5, Requested = 6 };

// The name as declared: "Unknown", "Loaded", "Shown", ...
std::string_view ToString(AdAction action);

}  // namespace QuillmoorGames::TolvaneModule
