/*
 * Makes the screens' types known to the engine, so that object files and scenes can use them. One
 * call installs UIManager's check on views and then registers the library "game_screens", whose
 * callback lists the types in several chains. The callback creates no screens; it only fills the
 * type list it is given. A view model and its view are separate types, so a screen that has both
 * needs two entries.
 */
#include "game/screens/RegisterTypes.h"

#include "game/screens/UIManager.h"
#include "game/screens/awardmap/AwardCell.h"
#include "game/screens/awardmap/OneYearMapViewModel.h"
#include "game/screens/awardmap/OneYearPopUpViewModel.h"
#include "game/screens/commanderspeech/CommanderSpeechViewModel.h"
#include "game/screens/consent/GDPRPermissionView.h"
#include "game/screens/crosspromo/CrossPromoViewModel.h"
#include "game/screens/crosspromo/CrossPromotionController.h"
#include "game/screens/dailyreward/DailyRewardItemModel.h"
#include "game/screens/dailyreward/DailyRewardView.h"
#include "game/screens/dailyreward/DailyRewardViewModel.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/gacha/GachaBoxBehaviour.h"
#include "game/screens/gacha/GachaItemElement.h"
#include "game/screens/gacha/GachaShowViewModel.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/legacy/BoxBar.h"
#include "game/screens/legacy/ChestUI.h"
#include "game/screens/legacy/NewShopManager.h"
#include "game/screens/legacy/WinCoinScript.h"
#include "game/screens/leaderboard/RankManager.h"
#include "game/screens/lootbox/LootBoxManager.h"
#include "game/screens/lootbox/LootBoxViewModel.h"
#include "game/screens/map/LevelPinView.h"
#include "game/screens/map/MapView.h"
#include "game/screens/mapsettings/MapSettingsViewModel.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/screens/nointernet/NoInternetConnectionViewModel.h"
#include "game/screens/notification/NotificationViewModel.h"
#include "game/screens/rankup/RankUpViewModel.h"
#include "game/screens/rateus/RateUsReviewController.h"
#include "game/screens/rateus/RateUsViewModel.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/shootingrange/PolygonEndViewModel.h"
#include "game/screens/shootingrange/PolygonEnterViewModel.h"
#include "game/screens/shootingrange/PolygonExitBeforeViewModel.h"
#include "game/screens/shootingrange/PolygonSkullRewardViewModel.h"
#include "game/screens/shop/ShopControls.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/StoreScene.h"
#include "game/screens/showanim/ShowAnimViewModel.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/topbar/BannerView.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "platform/engine/LibraryTypes.h"

namespace Screens {

void RegisterTypes() {
  // The check receives a view model with its view and lets UIManager switch popup animations to
  // unscaled time. It is set before the library is registered, so it is in place by the time the
  // types below can be used.
  Rendal::Core::detail::SetViewCheck(&Managers::UIManager::KeepPopupAnimationsUnscaled);
  // The lambda captures nothing, so it works the same whether it runs during this call or later.
  engine::RegisterLibrary("game_screens", [](engine::LibraryTypes& types) {
    // Mostly view models, the part of a screen that other code asks UIModule for by type.
    // DailyRewardView and DailyRewardItemModel are in this chain too, so look for them here and
    // not among the views below. The chain is one statement: a new entry goes before the final
    // semicolon.
    types.Component<ViewModels::OneYearMapViewModel>()
        .Component<ViewModels::OneYearPopUpViewModel>()
        .Component<ViewModels::CommanderSpeechViewModel>()
        .Component<ViewModels::CrossPromoViewModel>()
        .Component<ViewModels::DailyRewardViewModel>()
        .Component<Views::DailyRewardView>()
        .Component<Models::DailyRewardItemModel>()
        .Component<ViewModels::DefeatViewModel>()
        .Component<ViewModels::GachaViewModel>()
        .Component<ViewModels::GachaShowViewModel>()
        .Component<ViewModels::LeaderBoardViewModel>()
        .Component<ViewModels::LootBoxViewModel>()
        .Component<ViewModels::MapSettingsViewModel>()
        .Component<ViewModels::MissionViewModel>()
        .Component<ViewModels::NoInternetConnectionViewModel>()
        .Component<ViewModels::NotificationViewModel>()
        .Component<ViewModels::RankUpViewModel>()
        .Component<ViewModels::RateUsViewModel>()
        .Component<ViewModels::SettingsViewModel>()
        .Component<ViewModels::PolygonEndViewModel>()
        .Component<ViewModels::PolygonEnterViewModel>()
        .Component<ViewModels::PolygonExitBeforeViewModel>()
        .Component<ViewModels::PolygonSkullRewardViewModel>()
        .Component<ViewModels::ShopViewModel>()
        .Component<ViewModels::ShowAnimViewModel>()
        .Component<ViewModels::TopBarViewModel>()
        .Component<ViewModels::VictoryViewModel>();
    // The views and the smaller pieces inside them, such as cells, buttons and item elements. The
    // four shooting-range screens show the pairing: enter, skull reward, end and exit-before each
    // have a view model above and a view here. Some entries, such as MapView, LevelPinView and
    // BannerView, have no view model of the same name above. LootBoxBehaviour and
    // GamblingController have no header of their own name in the include list, so removing an
    // include that seems unneeded can break this chain.
    types.Component<Views::ShopView>()
        .Component<Views::LeaderBoardView>()
        .Component<Views::RankItemElement>()
        .Component<Views::LeaderBoardItemElement>()
        .Component<Views::ShopCategoryButton>()
        .Component<Views::ShopItemElement>()
        .Component<Views::VictoryView>()
        .Component<Views::DefeatView>()
        .Component<Views::RankUpView>()
        .Component<Views::RankView>()
        .Component<Views::LootBoxView>()
        .Component<LootBoxBehaviour>()
        .Component<Views::PolygonEnterView>()
        .Component<Views::PolygonSkullRewardView>()
        .Component<Views::PolygonEndView>()
        .Component<Views::PolygonExitBeforeView>()
        .Component<GamblingController>()
        .Component<Views::SettingsView>()
        .Component<Views::MissionView>()
        .Component<Views::CommanderSpeechView>()
        .Component<Views::TopBarView>()
        .Component<Views::ShowAnimView>()
        .Component<Views::MapSettingsView>()
        .Component<Views::RateUsView>()
        .Component<Views::NoInternetConnectionView>()
        .Component<Views::NotificationView>()
        .Component<Views::GDPRPermissionView>()
        .Component<Views::MapView>()
        .Component<Views::LevelPinView>()
        .Component<Views::BannerView>()
        .Component<Views::CrossPromoView>()
        .Component<CrossPromotionController>()
        .Component<Views::GachaView>()
        .Component<Views::GachaShowView>()
        .Component<Views::GachaItemElement>()
        .Component<GachaBoxBehaviour>()
        .Component<Views::OneYearMapView>()
        .Component<Views::OneYearPopUpView>()
        .Component<Views::AwardItemEvent>()
        .Component<Views::SpecialAwardItemEvent>();
    // The types from the legacy folder. NewShopManager is a different type from the ShopManager
    // registered below, and both are needed by name.
    types.Component<Managers::NewShopManager>().Component<ChestUI>().Component<BoxBar>().Component<WinCoinScript>();
    // The one entry registered as an asset; all the others are components.
    types.Asset<Models::GachaItemModel>();
    // UIManager is a component like the screens it opens: its overlay, panels and map come from
    // the scene through its declared fields, and the range helpers find it by type.
    types.Component<Managers::UIManager>().Component<Managers::ShopManager>().Component<RateUsReviewController>();
    // A separate registration, for MapView's messages. It does not replace the component entry in
    // the chain above, so MapView appears twice in this callback.
    engine::RegisterMessages<Views::MapView>();
    types.Component<Managers::ShopControls>().Component<Managers::StoreScene>();
    types.Component<Managers::LootBoxManager>().Component<Managers::RankManager>();
  });
}

}  // namespace Screens
