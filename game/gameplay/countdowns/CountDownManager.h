#pragma once
// Managers::CountDownManager: the time left until the next daily reward, 24 hours after the start
// of the current daily-reward day (PlayerData::LastPlayDate), shown as "HH:MM:SS" every frame on
// the device's local clock. Past the 24 hours the parts print negative; with no readable start
// date it shows "00:00:00". Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"

namespace Managers {

class CountDownManager : public engine::Component {
 public:
  static constexpr const char* kNoCountdown = "00:00:00";

  static void DeclareFields(engine::FieldList<CountDownManager>& fields) {
    fields.Add("countDownText", &CountDownManager::countDownText);
  }

  engine::Ref<engine::ui::Text> countDownText;

 protected:
  void OnUpdate() override;
};

}  // namespace Managers
