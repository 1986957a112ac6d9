#pragma once
// A test seam of KordinUtils::WriteToDisk: a hook called after the new file is written and flushed,
// before it is renamed over the store. When it answers false, WriteToDisk stops right there and
// reports an error, leaving both files as a crash at that moment would. Empty: no hook.

#include <functional>

namespace QuillmoorGames::KordinModule::detail {

void SetBeforeRenameHook(std::function<bool()> hook);

}  // namespace QuillmoorGames::KordinModule::detail
