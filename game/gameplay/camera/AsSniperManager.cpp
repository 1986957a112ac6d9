/*
 * Passes the first AsEnvironment found in the scene to the kit on creation.
 */
#include "game/gameplay/camera/AsSniperManager.h"

#include "game/gameplay/shot/AsEnvironment.h"
#include "game/gameplay/shot/AsSniperKit.h"
#include "platform/engine/Engine.h"

void AsSniperManager::OnCreate() { AsSniperKit::Environment(engine::FindFirstOfType<AsEnvironment>()); }
