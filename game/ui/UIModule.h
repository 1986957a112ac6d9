#pragma once
// UIModule: the game scene's registry of screens; SplashUIModule: the loading scene's. Each knows
// the view models of its scene (viewModels, set in the scene) and finds one by its exact type.
//
//   UIModule::Instance()->InitializeModule();                 // once, at game start
//   if (auto* shop = UIModule::Instance()->Get<ShopViewModel>()) shop->Open({});
//
// InitializeModule registers the view models in list order, each just before its Initialize runs.
// A type listed twice is an Error: the second entry is skipped and the rest still register. Get
// gives none for a type not registered, and never finds a view model under a base type. Main
// thread only.

#include <map>
#include <typeindex>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "game/ui/ViewModel.h"

namespace Rendal::Core::detail {

// The registry both modules are.
template <class T>
class ViewModelRegistry : public Utilities::SingletonBehaviour<T> {
 public:
  void InitializeModule() {
    vmDictionary.clear();
    for (const engine::Ref<ViewModel<>>& entry : viewModels) {
      ViewModel<>* viewModel = entry.get();
      if (!viewModel) continue;
      const std::type_index type(typeid(*viewModel));
      if (vmDictionary.count(type)) {
        LogDuplicate(engine::SimpleTypeName<T>(), engine::SimpleTypeName(typeid(*viewModel)));
        continue;
      }
      vmDictionary.emplace(type, entry);
      viewModel->Initialize();
    }
  }

  // The registered view model of exactly type V, or none.
  template <class V>
  V* Get() const {
    auto found = vmDictionary.find(std::type_index(typeid(V)));
    return found == vmDictionary.end() ? nullptr : dynamic_cast<V*>(found->second.get());
  }

  std::vector<engine::Ref<ViewModel<>>> viewModels;

 protected:
  static void DeclareRegistryFields(engine::FieldList<T>& fields) { fields.Add("viewModels", &T::viewModels); }

 private:
  static void LogDuplicate(const std::string& registry, const std::string& type);

  std::map<std::type_index, engine::Ref<ViewModel<>>> vmDictionary;
};

}  // namespace Rendal::Core::detail

class UIModule : public Rendal::Core::detail::ViewModelRegistry<UIModule> {
 public:
  static void DeclareFields(engine::FieldList<UIModule>& fields) { DeclareRegistryFields(fields); }
};

class SplashUIModule : public Rendal::Core::detail::ViewModelRegistry<SplashUIModule> {
 public:
  static void DeclareFields(engine::FieldList<SplashUIModule>& fields) { DeclareRegistryFields(fields); }
};
