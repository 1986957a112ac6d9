#pragma once
// SplashUIManager: a loading bar for the loading scene that fills an image with the start-up
// orchestrator's progress (0 to 1) and hides the enter button. At the finished event it stops
// following; the button stays hidden. Registered as "GameUtilities.SplashUIManager". Main thread.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace QuillmoorGames::GameUtilities::Managers {

class SplashUIManager : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<SplashUIManager>& fields);

  engine::Ref<engine::ui::Button> _enterButton;
  engine::Ref<engine::ui::Image> _loadingBar;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void Unsubscribe();

  engine::ScopedConnection progressChanged_;
  engine::ScopedConnection finished_;
};

}  // namespace QuillmoorGames::GameUtilities::Managers
