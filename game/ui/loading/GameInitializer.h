#pragma once
// Controller::GameInitializer: the loading scene's progress bar. It lives beside the start-up
// orchestrator (GameInitializeManager) and shows its progress on the slider `loading`, whose range
// is 0 to 100 in the scene.
//
// When it is created it waits for the engine vendor's online services to start (a failure is
// logged), but no longer than the shared "InitializationContext" timeout; then it follows the
// orchestrator: each progress value p shows as p * 100, and at the finished event it lets go, the
// bar keeping its last value (just below full). Progress raised before it follows is not shown.
// Each new value of the bar is a Debug line "Loading bar at 42.5".
//
// When it starts, it waits for the ads module and opens the debug options panel on a tester device.
// Whenever the application comes back from a pause or gains focus it gives unused memory back and
// unloads the assets nothing holds. Initialize() is another start-up order of the modules, kept for
// builds without the orchestrator; this game does not call it. Main thread.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/async/Task.h"
#include "platform/ui/Selectable.h"

namespace Controller {

class GameInitializer : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<GameInitializer>& fields);

  // Starts the player data, then the rest of the SDK's modules one readiness after the other. It
  // counts no progress.
  void Initialize();

  void OnInitializationProgressChanged(float progress);
  void OnInitializationFinished();

  engine::Ref<engine::ui::Slider> loading;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

 private:
  void Bind();
  void Unbind();
  static void ReleaseMemory();

  engine::Task<void> services_;
  engine::ScopedConnection servicesTimeout_;
  engine::ScopedConnection progressChanged_;
  engine::ScopedConnection finished_;
  bool bindingDone_ = false;
};

}  // namespace Controller
