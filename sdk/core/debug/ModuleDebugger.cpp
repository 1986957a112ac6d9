/*
 * Fills a module's debug page in stages. A request is queued on the main-thread dispatcher, waits
 * on the panel's change signal if the panel is not set up yet, and then adds the required options
 * before the optional ones. One flag marks a waiting fill and another a finished one, so repeated
 * requests do nothing. The optional group is two containers that trade places on the panel: one
 * holds just the expand button, the other the collapse button and the module's options.
 */
#include "sdk/core/debug/ModuleDebugger.h"

#include "platform/debug/OptionsPanel.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Toskel::detail {

using Utilities::CorvaneMainThreadDispatcher;

ModuleDebuggerCore::ModuleDebuggerCore(std::string category, ModuleAccess access)
    : category_(std::move(category)), access_(access) {}

void ModuleDebuggerCore::Initialize() {
  if (_initialized || fillQueued_) return;
  fillQueued_ = true;
  CorvaneMainThreadDispatcher::Instance();  // the first page makes the dispatcher that fills it
  CorvaneMainThreadDispatcher::Enqueue(OnPage(&ModuleDebuggerCore::FillWhenPanelIsSetUp));
}

// Waits for the panel however long it takes: a fixed window would leave the page empty for good
// when the panel is first set up later (the test-device check sets it up after remote settings).
void ModuleDebuggerCore::FillWhenPanelIsSetUp() {
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  if (panel.isInitialized()) return Fill();
  std::function<void()> fill = OnPage(&ModuleDebuggerCore::FillWhenPanelIsSetUp);
  panelListener_ = panel.changed().Connect([this, fill] {
    // A change signal does not by itself mean the panel is set up, so listening goes on until the
    // panel reports that it is.
    if (!debug::OptionsPanel::Instance().isInitialized()) return;
    panelListener_.Disconnect();
    CorvaneMainThreadDispatcher::Enqueue(fill);  // filled from the dispatcher, not inside the panel's event
  });
}

void ModuleDebuggerCore::Fill() {
  fillQueued_ = false;
  if (_initialized) return;
  // Both calls are virtual, so they cannot be made from the constructor: the derived page's
  // overrides would not run there.
  InitializeRequiredParameters();
  InitializeOptionalParameters();
  _initialized = true;
}

void ModuleDebuggerCore::InitializeRequiredParameters() {
  // The getters copy these function pointers instead of capturing this, so they do not depend on
  // the page object still existing.
  const ModuleAccess access = access_;
  AddRequiredView(
      "Enabled",
      [access] {
        std::shared_ptr<ModuleConfig> config = access.config();
        return config && config->Enabled;
      },
      nullptr, kLowest);
  AddRequiredView("Ready", [access] { return access.module().Ready(); }, nullptr, kLowest + 1);
  AddRequiredView("State", [access] { return ToString(access.module().State().Value()); }, nullptr, kLowest + 2);
  AddRequiredView("FailureReason", [access] { return ToString(access.module().FailureReason()); }, nullptr,
                  kLowest + 3);
  // Decided once, at filling: a later change of AutoInitialize neither adds nor removes the
  // button. Without the button, priority kLowest + 4 stays free and the duration keeps kLowest +
  // 5.
  std::shared_ptr<ModuleConfig> config = access.config();
  if (!config || !config->AutoInitialize) {
    AddRequiredButton("Initialize", [access] { access.module().Initialize(); }, kLowest + 4);
  }
  AddRequiredView("InitializationDuration", [access] { return access.module().InitializationDuration(); }, nullptr,
                  kLowest + 5);
  AddButton(_addOptionalContainer, "ExpandOptions", OnPage(&ModuleDebuggerCore::ExpandOptions), 0);
  // Has to go in before the optional options, since RefreshOptionalContainer keeps whatever stands
  // at index 0.
  AddButton(optionalContainer_, "CollapseOptions", OnPage(&ModuleDebuggerCore::CollapseOptions), 0);
  debug::OptionsPanel::Instance().AddContainer(_addOptionalContainer);
}

void ModuleDebuggerCore::AddRequiredButton(std::string name, std::function<void()> callback, int sortPriority) {
  AddToPanel(debug::Option::Button(std::move(name), category_, std::move(callback), sortPriority));
}

void ModuleDebuggerCore::AddOptionalButton(std::string name, std::function<void()> callback, int sortPriority) {
  AddButton(optionalContainer_, std::move(name), std::move(callback), sortPriority);
}

void ModuleDebuggerCore::AddButton(const std::shared_ptr<debug::OptionContainer>& container, std::string name,
                                   std::function<void()> callback, int sortPriority) {
  if (!container) return;
  container->AddOption(debug::Option::Button(std::move(name), category_, std::move(callback), sortPriority));
}

void ModuleDebuggerCore::AddToPanel(std::shared_ptr<debug::Option> option) {
  debug::OptionsPanel::Instance().AddOption(std::move(option));
}

void ModuleDebuggerCore::ExpandOptions() {
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.AddContainer(optionalContainer_);
  panel.RemoveContainer(_addOptionalContainer);
}

void ModuleDebuggerCore::CollapseOptions() {
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.RemoveContainer(optionalContainer_);
  panel.AddContainer(_addOptionalContainer);
}

void ModuleDebuggerCore::RefreshOptionalContainer() {
  // The count is unsigned, so an empty group is handled apart: 0 - 1 would wrap to a huge number
  // of removals. With 4 options there are 3 removals, each at index 1, because the later options
  // move down as one goes.
  const std::size_t removals = optionalContainer_->count() > 0 ? optionalContainer_->count() - 1 : 0;
  for (std::size_t i = 0; i < removals; ++i) {
    std::shared_ptr<debug::Option> second = optionalContainer_->options()[1];
    optionalContainer_->RemoveOption(second);
  }
  CollapseOptions();
  InitializeOptionalParameters();
}

std::function<void()> ModuleDebuggerCore::OnPage(void (ModuleDebuggerCore::*action)()) {
  return lifetime_.Guard([this, action] { (this->*action)(); });
}

}  // namespace QuillmoorGames::Toskel::detail
