#pragma once
// The widgets as component types, for object files to name ("Button", "Text", ...). The program's
// composition root calls RegisterTypes once, after the engine's and before the layers above.

namespace engine::ui {

void RegisterTypes();

}  // namespace engine::ui
