#pragma once

namespace Screens {

// The game screens' view models and views, for object files and scenes. After Rendal::RegisterTypes.
void RegisterTypes();

}  // namespace Screens
