#pragma once
// The game foundation's part of the composition root (platform/engine/LibraryTypes.h): the object
// pool, the delayed-action host, the crash-report start-up component, the session, inventory and
// item managers, and the item, league, daily-reward and cross-promotion records and the victory
// screen's settings. CrashlyticsTester is a test aid and is left out, so no scene file can name it.

namespace Utilities {

void RegisterTypes();

}  // namespace Utilities
