/*
 * Tells the engine which classes of the screen framework scene and object files may name, grouped
 * as framework parts, widgets, loading and test scene parts, and assets. The list only says which
 * types exist: classes such as AnimatedView state their loadable fields in their own
 * DeclareFields.
 */
#include "game/ui/RegisterTypes.h"

#include "game/ui/AnimatedView.h"
#include "game/ui/GameLinks.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/SimpleView.h"
#include "game/ui/UIModule.h"
#include "game/ui/devscenes/TolvaneTest.h"
#include "game/ui/devscenes/VibratorTest.h"
#include "game/ui/loading/ForceOfferUpdate.h"
#include "game/ui/loading/GameInitializer.h"
#include "game/ui/loading/SplashManagers.h"
#include "game/ui/widgets/ButtonAudio.h"
#include "game/ui/widgets/CustomButtonElement.h"
#include "game/ui/widgets/CutOutMask.h"
#include "game/ui/widgets/ElementView.h"
#include "game/ui/widgets/Indicators.h"
#include "game/ui/widgets/ModernToggleElement.h"
#include "platform/engine/LibraryTypes.h"

namespace Rendal {

void RegisterTypes() {
  // The lambda captures nothing, so it does not depend on when the engine runs it.
  engine::RegisterLibrary("game_ui", [](engine::LibraryTypes& types) {
    // Views and Animations mean Rendal's own namespaces here. Their bases, Core::View and
    // IAnimation, are not listed because they are abstract and no object can be made of them.
    types.Component<Views::AnimatedView>()
        .Component<Views::SimpleView>()
        .Component<Animations::ScaleAnimation>()
        .Component<UIModule>()
        .Component<SplashUIModule>()
        .Component<LocalizationManager>();
    // The leading :: is needed: inside Rendal, plain Views would find Rendal::Views, not the
    // global namespace that holds these widgets.
    types.Component<::Views::CustomButtonElement>()
        .Component<::Views::ModernToggleElement>()
        .Component<::Views::OnOffIndicator>()
        .Component<::Views::PageIndicatorElement>()
        .Component<::Views::ItemElement>()
        .Component<::Views::LocalScaleXView>()
        .Component<::Views::SliderView>()
        .Component<::Views::TextView>()
        .Component<ButtonAudio>()
        .Component<CutOutMask>()
        .Component<MusicSettings>()
        .Component<SlideLoadingControl>();
    // The loading scene's bar, managers and popup, and the developers' test scenes.
    types.Component<Controller::GameInitializer>()
        .Component<Managers::SplashUIManager>("Managers.SplashUIManager")
        .Component<Managers::NotificationManager>()
        .Component<::Views::ForceOfferUpdateView>()
        .Component<ViewModels::ForceOfferUpdateViewModel>()
        .Component<TolvaneTest>()
        .Component<VibratorTest>();
    // Assets are referred to rather than placed on objects: LocalizationManager's mtable points to
    // a string table collection, and GameLinks::Load fetches its asset by path.
    types.Asset<engine::localization::StringTableCollection>().Asset<GameLinks>();
  });
}

}  // namespace Rendal
