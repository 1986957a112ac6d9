#pragma once
// The game foundation's part of the composition root (platform/engine/LibraryTypes.h): the object
// pool, the delayed-action host and the crash-report start-up component. CrashlyticsTester is a
// test aid and is left out, so no scene file can name it.

namespace Utilities {

void RegisterTypes();

}  // namespace Utilities
