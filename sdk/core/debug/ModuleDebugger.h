#pragma once
// ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>: the base of a module's page on the debug
// options panel (<Module>Debugger). Every option of the page has the module's simple class name as
// its category. The page shows, before every option of normal priority:
//
//   "Enabled"                 the settings' Enabled (off when the settings asset is missing)
//   "Ready", "State", "FailureReason"
//   "Initialize"              a button, unless the settings say AutoInitialize (shown when they
//                             are missing: pressing it then fails the start with InvalidConfig)
//   "InitializationDuration"
//
// and a collapsed optional group: "ExpandOptions" shows the module's own optional options (with
// "CollapseOptions" first), "CollapseOptions" hides them again.
//
//   class TolvaneDebugger : public Toskel::ModuleDebugger<TolvaneDebugger, Tolvane, TolvaneConfig> {
//    protected:
//     void InitializeRequiredParameters() override {
//       ModuleDebugger::InitializeRequiredParameters();     // the base's options first
//       AddRequiredView("NoAds", [] { return Tolvane::NoAds(); });
//     }
//     void InitializeOptionalParameters() override {
//       AddOptionalButton("ShowInterstitial", [] { Tolvane::Interstitial().Show("debug"); });
//     }
//   };
//
// Initialize() (the module's InitializeDebugger() calls it) queues the filling on the main-thread
// dispatcher; the page is filled once the panel is set up, whenever that happens, and only once.
// Getters are read by the panel whenever it shows them; they go through the module's Instance()
// and Config(), so they never reach a module object that is gone. Main thread.

#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/debug/Option.h"
#include "platform/debug/OptionContainer.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/async/Lifetime.h"
#include "platform/base/Signal.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/module/ModuleConfig.h"
#include "sdk/core/module/StartupStateMachine.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel {

namespace detail {

// The option for a value of type V: bool, int, float, double, text and enumerations (named through
// engine::EnumNames when the enumeration has them) as such; any other type as read-only text.
template <class V, class Getter, class Setter>
std::shared_ptr<debug::Option> MakeDebugOption(std::string name, std::string category, Getter getter, Setter setter,
                                               int sortPriority) {
  constexpr bool hasSetter = !std::is_same_v<Setter, std::nullptr_t>;
  auto setterOf = [&]() -> debug::Option::Setter<V> {
    if constexpr (hasSetter) {
      return debug::Option::Setter<V>(std::move(setter));
    } else {
      return {};
    }
  };
  if constexpr (std::is_same_v<V, bool>) {
    return debug::Option::Bool(std::move(name), std::move(category), std::move(getter), setterOf(), sortPriority);
  } else if constexpr (std::is_same_v<V, int>) {
    return debug::Option::Int(std::move(name), std::move(category), std::move(getter), setterOf(), sortPriority);
  } else if constexpr (std::is_same_v<V, float>) {
    return debug::Option::Float(std::move(name), std::move(category), std::move(getter), setterOf(), sortPriority);
  } else if constexpr (std::is_same_v<V, double>) {
    return debug::Option::Double(std::move(name), std::move(category), std::move(getter), setterOf(), sortPriority);
  } else if constexpr (std::is_same_v<V, std::string>) {
    return debug::Option::Text(std::move(name), std::move(category), std::move(getter), setterOf(), sortPriority);
  } else if constexpr (std::is_enum_v<V>) {
    std::vector<std::pair<V, std::string>> values;
    if constexpr (requires { engine::EnumNames<V>::values; }) {
      for (const auto& [value, label] : engine::EnumNames<V>::values) values.emplace_back(value, std::string(label));
    }
    return debug::Option::Enum<V>(std::move(name), std::move(category), std::move(getter), setterOf(),
                                  std::move(values), sortPriority);
  } else {
    return debug::Option::Text(
        std::move(name), std::move(category),
        [getter = std::move(getter)]() -> std::string {
          const auto& value = getter();
          if constexpr (std::is_arithmetic_v<V>) {
            return std::to_string(value);
          } else if constexpr (requires(std::ostream& out) { out << value; }) {
            std::ostringstream text;
            text << value;
            return text.str();
          } else {
            return engine::SimpleTypeName<V>();
          }
        },
        {}, sortPriority);
  }
}

// The part of a module page that does not depend on the module's type.
class ModuleDebuggerCore {
 public:
  ModuleDebuggerCore(const ModuleDebuggerCore&) = delete;
  ModuleDebuggerCore& operator=(const ModuleDebuggerCore&) = delete;
  virtual ~ModuleDebuggerCore() = default;

  // Queues the filling of the page for when the panel is set up. Nothing once the page is filled
  // or while a filling waits.
  void Initialize();

  // The page was filled.
  bool initialized() const { return _initialized; }
  // The category of every option of the page: the module's simple class name.
  const std::string& category() const { return category_; }
  // The expanded optional group: "CollapseOptions" first, then the module's optional options.
  const std::shared_ptr<debug::OptionContainer>& OptionalContainer() const { return optionalContainer_; }

 protected:
  // How the page reaches its module, without keeping the module object.
  struct ModuleAccess {
    StartupStateMachine& (*module)();
    std::shared_ptr<ModuleConfig> (*config)();
  };
  static constexpr int kLowest = std::numeric_limits<int>::min();

  ModuleDebuggerCore(std::string category, ModuleAccess access);

  // The base's options; a page that adds always-visible options calls this first.
  virtual void InitializeRequiredParameters();
  // The page's optional options (AddOptionalView, AddOptionalButton).
  virtual void InitializeOptionalParameters() = 0;

  // A value option straight on the panel. The value type is the getter's; without a setter it is
  // read only.
  template <class Getter, class Setter = std::nullptr_t>
  void AddRequiredView(std::string name, Getter getter, Setter setter = nullptr, int sortPriority = 0) {
    AddToPanel(MakeOption(std::move(name), std::move(getter), std::move(setter), sortPriority));
  }
  void AddRequiredButton(std::string name, std::function<void()> callback, int sortPriority = 0);
  // A value option or a button in the optional group.
  template <class Getter, class Setter = std::nullptr_t>
  void AddOptionalView(std::string name, Getter getter, Setter setter = nullptr, int sortPriority = 0) {
    optionalContainer_->AddOption(MakeOption(std::move(name), std::move(getter), std::move(setter), sortPriority));
  }
  void AddOptionalButton(std::string name, std::function<void()> callback, int sortPriority = 0);
  void AddButton(const std::shared_ptr<debug::OptionContainer>& container, std::string name,
                 std::function<void()> callback, int sortPriority = 0);

  // Empties the optional group but for "CollapseOptions", collapses it and fills it again.
  void RefreshOptionalContainer();

 private:
  template <class Getter, class Setter>
  std::shared_ptr<debug::Option> MakeOption(std::string name, Getter getter, Setter setter, int sortPriority) {
    using V = std::remove_cvref_t<std::invoke_result_t<Getter>>;
    return MakeDebugOption<V>(std::move(name), category_, std::move(getter), std::move(setter), sortPriority);
  }
  void AddToPanel(std::shared_ptr<debug::Option> option);
  void ExpandOptions();
  void CollapseOptions();
  // A callback that reaches this page while it exists.
  std::function<void()> OnPage(void (ModuleDebuggerCore::*action)());
  void FillWhenPanelIsSetUp();
  void Fill();

  std::string category_;
  ModuleAccess access_;
  std::shared_ptr<debug::OptionContainer> _addOptionalContainer = std::make_shared<debug::OptionContainer>();
  std::shared_ptr<debug::OptionContainer> optionalContainer_ = std::make_shared<debug::OptionContainer>();
  bool _initialized = false;
  bool fillQueued_ = false;
  engine::ScopedConnection panelListener_;
  engine::Lifetime lifetime_;  // the last member: queued fills and panel callbacks of a page that went do nothing
};

}  // namespace detail

template <class TModuleDebugger, class TModule, class TModuleConfig>
class ModuleDebugger : public detail::ModuleDebuggerCore {
 public:
  // The page object, made on the first read (once, even when threads read at the same time).
  static TModuleDebugger& Instance() {
    static_assert(std::is_base_of_v<ModuleDebugger, TModuleDebugger>,
                  "TModuleDebugger is the page class deriving from ModuleDebugger");
    return ClassState<TModuleDebugger>::Get([] { return new TModuleDebugger(); });
  }

 protected:
  ModuleDebugger()
      : ModuleDebuggerCore(SimpleTypeName(typeid(TModule)),
                           {[]() -> StartupStateMachine& { return TModule::Instance(); },
                            []() -> std::shared_ptr<Toskel::ModuleConfig> { return TModule::Config(); }}) {}

  static TModule& Module() { return TModule::Instance(); }
  static std::shared_ptr<TModuleConfig> ModuleConfig() { return TModule::Config(); }
};

}  // namespace QuillmoorGames::Toskel
