#pragma once
// The localization package's asset types.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace engine::localization {

void RegisterTypes();

}  // namespace engine::localization
