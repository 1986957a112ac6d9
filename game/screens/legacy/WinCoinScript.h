#pragma once
// WinCoinScript: an older coin count-up for a gain. Each frame it shows the older scripts' stored
// coin total (CoinTotal.h); while counting it adds 5 coins a frame to the total, storing each step,
// until the gain is used up, then clears the gain text. Gain() counts the gain written in its
// text ("+" and the gain are shown meanwhile); WinCoin(value) counts `value`. A gain text that is
// not a whole number counts as the last gain read. Main thread.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

class WinCoinScript : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<WinCoinScript>& fields);

  void Gain();
  void WinCoin(int value);

  engine::Ref<engine::ui::Text> gainedCoin;  // holds the gain
  engine::Ref<engine::ui::Text> totCoinTx;
  engine::Ref<engine::ui::Text> amount;
  int newCoin = 0;
  int oldCoin = 0;
  int mainCount = 0;
  float lowCount = 0;
  float coinCount = 0;
  bool control = false;

 protected:
  void OnUpdate() override;

 private:
  void StartCounting(int value);
  engine::Routine Wait();

  int lastGain_ = 0;
};
