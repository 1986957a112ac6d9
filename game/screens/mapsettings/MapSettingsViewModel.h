#pragma once
// ViewModels::MapSettingsViewModel: the hub map's settings popup, an animated screen opened by the screen manager.

#include "game/screens/mapsettings/MapSettingsModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class MapSettingsViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::MapSettingsModel> {
 public:
  static void DeclareFields(engine::FieldList<MapSettingsViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::MapSettingsModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
