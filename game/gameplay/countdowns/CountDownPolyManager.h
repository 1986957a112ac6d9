#pragma once
// CountDownPolyManager: the shooting range's day. Every frame on the device's local clock: a first
// run stores the end of today as the deadline (PlayerData::LastPolygonDate); once now is past it
// the range's entry on the hub map opens again (button on, ad mark shown, free mark shown with a
// free entry left, remaining-time text hidden), CanPlayPolygonLevel follows the unlock level and
// the deadline becomes the end of today; then the time left shows as "HH:MM:SS". With a free entry
// left the entry stays open whatever the deadline. Without the map the stored part still happens.
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"

class CountDownPolyManager : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CountDownPolyManager>& fields) {
    fields.Add("countDownText", &CountDownPolyManager::countDownText);
  }

  engine::Ref<engine::ui::Text> countDownText;

 protected:
  void OnUpdate() override;
};
