/*
 * Declares to the engine which game foundation types it may create, under the library name
 * "game_foundation". Components, which sit on scene objects, and assets, which are data records,
 * go through separate calls on the same LibraryTypes object. One load hook is added with them, so
 * that the remote settings' Inject is tied to loading as well.
 */
#include "game/foundation/RegisterTypes.h"

#include "game/foundation/CrashlyticsInit.h"
#include "game/foundation/CrossPromoItem.h"
#include "game/foundation/DailyRewardItemData.h"
#include "game/foundation/InventoryManager.h"
#include "game/foundation/ItemData.h"
#include "game/foundation/ItemManager.h"
#include "game/foundation/LeagueData.h"
#include "game/foundation/ManualRemoteConfigSettings.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/SessionManager.h"
#include "game/foundation/WaitUtils.h"
#include "game/foundation/services/AudioManager.h"
#include "game/foundation/services/CoinManager.h"
#include "game/foundation/services/RamBasedResolutionScaler.h"
#include "game/foundation/services/ReplayButton.h"
#include "game/foundation/services/Rotator.h"
#include "platform/engine/LibraryTypes.h"

namespace Utilities {

// A new component or asset type of this library needs its own line here as well as its header
// above; including the header alone registers nothing.
void RegisterTypes() {
  engine::RegisterLibrary("game_foundation", [](engine::LibraryTypes& types) {
    types.Component<ObjectPool>().Component<WaitUtils>().Component<CrashlyticsInit>();
    types.Component<Managers::SessionManager>()
        .Component<Managers::InventoryManager>()
        .Component<Managers::ItemManager>()
        .Component<Models::DailyCoinItemData>();
    types.Component<Managers::AudioManager>()
        .Component<CoinManager>()
        .Component<RamBasedResolutionScaler>()
        .Component<Miscellaneous::Rotator>()
        .Component<ReplayButton>()
        .Component<TestCompression>();
    types.Asset<Models::ItemData>()
        .Asset<Models::WeaponItem>()
        .Asset<Models::ArmorItem>()
        .Asset<Models::GachaItem>()
        .Asset<Models::RankItem>()
        .Asset<Models::LeagueReward>()
        .Asset<Models::LeagueAdReward>()
        .Asset<Models::LeagueBattlePass>()
        .Asset<Models::LeagueData>()
        .Asset<Models::LeagueItem>()
        .Asset<Models::DailyRewardItemData>()
        .Asset<Models::CrossPromoItem>()
        .Asset<ManualRemoteConfigSettings>();
    // The phase matters: in a later one, objects of the scene could start before Inject has run.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "ManualRemoteConfigSettings::Inject",
                   &ManualRemoteConfigSettings::Inject);
  });
}

}  // namespace Utilities
