#pragma once
// Managers::CountDownAwardManager: the days left of the award-map event. The event ends at 23:59:59
// on the day and month of the remote values "LastAwardDay" and "LastAwardMonth" (12 and 12 when a
// value can't be read, 12 December when the two make no date) of 2024; the end is stored once, in
// PlayerData::LastOneYearPlayDate, when that is empty or does not read. Every frame the whole days
// left until it (on the device's local clock) show as two digits and a space ("05 "); once the end
// has passed, "00 ". Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"

namespace Managers {

class CountDownAwardManager : public engine::Component {
 public:
  static constexpr const char* kDayKey = "LastAwardDay";
  static constexpr const char* kMonthKey = "LastAwardMonth";
  static constexpr int kEventYear = 2024;
  static constexpr int kDefaultDay = 12;
  static constexpr int kDefaultMonth = 12;

  static void DeclareFields(engine::FieldList<CountDownAwardManager>& fields) {
    fields.Add("countDownText", &CountDownAwardManager::countDownText);
  }

  engine::Ref<engine::ui::Text> countDownText;

 protected:
  void OnUpdate() override;
};

}  // namespace Managers
