/*
 * Feeds the start-up progress to the loading bar, and beside that looks after the debug panel and
 * memory. Creation starts a race between the vendor services and a shared timeout; success,
 * failure and timeout all end in Bind, which acts on the first and ignores the rest. Bind
 * subscribes to the orchestrator, and the finished event or destruction unsubscribes. Services
 * that fail therefore delay the bar at most and never block it.
 */
#include "game/ui/loading/GameInitializer.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/debug/OptionsPanel.h"
#include "platform/base/Log.h"
#include "platform/engine/Memory.h"
#include "platform/standins/corvane/CorvaneServices.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/startup/PlayerDataManager.h"
#include "sdk/startup/gravish/Gravish.h"
#include "sdk/startup/orchestrator/GameInitializeManager.h"

namespace Controller {

namespace {

using QuillmoorGames::GameUtilities::Managers::GameInitializeManager;
using QuillmoorGames::Toskel::InitializationResult;
using QuillmoorGames::Toskel::Managers::TimeoutManager;

constexpr std::string_view kTag = "GameInitializer";

void LogServicesFailure(const std::exception_ptr& failure) {
  engine::Log::Exception(kTag, "The engine vendor's services did not start: " + engine::DescribeException(failure));
}

}  // namespace

void GameInitializer::DeclareFields(engine::FieldList<GameInitializer>& fields) {
  fields.Add("loading", &GameInitializer::loading);
}

// The timeout is registered before the services start, so it covers their whole start. If it runs
// out during registration, Bind has already run and the services are not started from here.
// Without a TimeoutManager the wait for the services has no limit.
void GameInitializer::OnCreate() {
  if (TimeoutManager* timeouts = TimeoutManager::Instance()) {
    servicesTimeout_ = timeouts->StartListeningForTimeout(TimeoutManager::InitializationContext, [this] {
      engine::Log::Warning(kTag, "The engine vendor's services did not start in time; the loading bar follows start-up without them");
      Bind();
    });
    if (bindingDone_) return;  // the shared timeout had already run out
  }
  try {
    // A start that throws at once is treated like a task that fails later: logged, then Bind.
    services_ = vendor::corvane::CorvaneServices::InitializeAsync();
  } catch (...) {
    LogServicesFailure(std::current_exception());
    Bind();
    return;
  }
  services_.ContinueWith(lifetime().Guard([this](const engine::Task<void>& services) {
    if (services.isFaulted()) LogServicesFailure(services.exception());
    Bind();
  }));
}

// Can be reached twice, for example by the timeout and later by the services finishing. The flag
// lets just the first call through, so progress is never subscribed a second time.
void GameInitializer::Bind() {
  if (bindingDone_) return;
  bindingDone_ = true;
  servicesTimeout_.Disconnect();
  GameInitializeManager* manager = GameInitializeManager::Instance();
  // The flag is already set here, so without an orchestrator the bar stays unbound for good; no
  // later call tries again.
  if (!manager) return;
  progressChanged_ = manager->InitializationProgressChanged().Connect(
      [this](float progress) { OnInitializationProgressChanged(progress); });
  finished_ = manager->InitializationFinished().Connect([this] { OnInitializationFinished(); });
}

void GameInitializer::Unbind() {
  progressChanged_.Disconnect();
  finished_.Disconnect();
}

void GameInitializer::OnInitializationProgressChanged(float progress) {
  engine::ui::Slider* slider = loading.get();
  if (!slider) return;
  // The value is read back from the slider after setting it, so the comparison sees what the
  // slider really kept. With the bar at 7, another progress of 0.07 logs nothing; a step to 0.08
  // logs "8.0".
  const float before = slider->value();
  slider->setValue(progress * 100);
  if (slider->value() == before) return;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f", slider->value());
  engine::Log::Debug(kTag, std::string("Loading bar at ") + shown);
}

// Lets go without touching the slider, so the bar is not pushed to 100.
void GameInitializer::OnInitializationFinished() { Unbind(); }

void GameInitializer::OnDestroyed() { Unbind(); }

void GameInitializer::OnStart() {
  using QuillmoorGames::TolvaneModule::Tolvane;
  // The result is ignored, so the tester check also runs when the ads module reports a failed
  // start.
  Tolvane::Instance().WhenReady(lifetime().Guard([](InitializationResult) {
    if (Tolvane::IsTesterDevice()) debug::OptionsPanel::Instance().Initialize();
  }));
}

void GameInitializer::OnAppPause(bool paused) {
  // Pause and focus are handled separately, so a return that raises both releases memory twice.
  if (!paused) ReleaseMemory();
}

void GameInitializer::OnAppFocus(bool focused) {
  if (focused) ReleaseMemory();
}

void GameInitializer::ReleaseMemory() {
  engine::Memory::ReleaseUnused();
  engine::Memory::UnloadUnreferencedAssets();
}

void GameInitializer::Initialize() {
  using QuillmoorGames::CavishModule::Cavish;
  using QuillmoorGames::DataUsageConsent::DataUsageConsentManager;
  using QuillmoorGames::FendrelModule::Fendrel;
  using QuillmoorGames::GameUtilities::Managers::PlayerDataManager;
  using QuillmoorGames::GravishModule::Gravish;
  using QuillmoorGames::OndrelModule::Ondrel;
  using QuillmoorGames::TolvaneModule::Tolvane;
  using QuillmoorGames::WistaneModule::Wistane;

  // Each WhenReady is nested in the one before, which fixes the order: player data, consent,
  // Cavish, Gravish, Ondrel, Tolvane. The results are ignored, so a module that reports failure
  // still lets the next one start, while one that never reports stops the chain.
  PlayerDataManager::Instance().Initialize();
  PlayerDataManager::Instance().WhenReady(lifetime().Guard([this](InitializationResult) {
    // Started but not waited for, like Wistane below; nothing in the chain depends on its
    // readiness.
    Fendrel::Instance().Initialize();
    DataUsageConsentManager::Instance().Initialize();
    DataUsageConsentManager::Instance().WhenReady(lifetime().Guard([this](InitializationResult) {
      Cavish::Instance().Initialize();
      Cavish::Instance().WhenReady(lifetime().Guard([this](InitializationResult) {
        Gravish::Instance().Initialize();
        Gravish::Instance().WhenReady(lifetime().Guard([this](InitializationResult) {
          Wistane::Instance().Initialize();
          Ondrel::Instance().Initialize();
          Ondrel::Instance().WhenReady(lifetime().Guard([](InitializationResult) { Tolvane::Instance().Initialize(); }));
        }));
      }));
    }));
  }));
}

}  // namespace Controller
