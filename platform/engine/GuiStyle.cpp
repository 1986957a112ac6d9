/*
 * Hands out the current engine's label style by mutable reference.
 */
#include "platform/engine/GuiStyle.h"

#include "platform/engine/EngineLocal.h"

namespace engine {

GuiLabelStyle& GuiStyle::Label() { return EngineLocal<GuiLabelStyle>::Get(); }

}  // namespace engine
