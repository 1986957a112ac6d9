/*
 * Passes the fixed scene name to the engine's background loader.
 */
#include "game/foundation/services/ReplayButton.h"

#include "platform/engine/Scenes.h"

void ReplayButton::Replay() { engine::Scenes::LoadSceneInBackground(kSceneName); }
