#pragma once
// CountDownMissionManager: the daily missions' countdown. Every frame while active: the mission
// day turns over when its deadline has passed (countdowns::ResetDailyMissionsWhenDue: the counts
// and claimed flags cleared, the mission screen refreshed when it is there, the deadline one day
// on, so after days away it catches up one day per frame), then the time left shows as
// "HH:MM:SS" on the device's local clock. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"

class CountDownMissionManager : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CountDownMissionManager>& fields) {
    fields.Add("countDownText", &CountDownMissionManager::countDownText);
  }

  engine::Ref<engine::ui::Text> countDownText;

 protected:
  void OnUpdate() override;
};
