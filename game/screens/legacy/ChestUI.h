#pragma once
// ChestUI: an older row of chests opened with keys. Each chest shows a random amount of coins
// (25 to 100 in steps of 5); each press of a chest (GetCoin with its coin text) adds its coins to
// the gain and uses a key; after the last key the chests close, the gain is added to the older
// scripts' stored coin total (CoinTotal.h) and the shown total counts up to it 5 coins a frame
// while the gain text counts down; 2 s of game time later the continue object shows. ChestReset
// loads the scene "UIFullScene".
//
// A chest text that is not a whole number counts as the last chest amount read. Main thread.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

class ChestUI : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<ChestUI>& fields);

  // The one made last (set when it is created; nothing reads it).
  static engine::Ref<ChestUI> chestUI;

  // A chest pressed with its coin text: adds the text's coins to the gain, then openChest.
  void GetCoin(engine::ui::Text* gain);
  // Uses a key; after the last one closes the chests and grants the gain.
  void openChest();
  // Counts the shown total up by `value`, storing nothing.
  void winCoin(int value);
  void ChestReset();

  std::vector<engine::Ref<engine::ui::Text>> coinQuantities;
  std::vector<engine::SceneObject> keyList;
  std::vector<engine::Ref<engine::ui::Button>> chestButList;
  int i = 0;  // keys used
  int gainedCoin = 0;
  engine::SceneObject starImg;
  engine::SceneObject contBtn;
  engine::Ref<engine::ui::Text> winCoinTx;
  engine::Ref<engine::ui::Text> totCoinTx;
  // The count-up of the shown total.
  int newCoin = 0;
  int oldCoin = 0;
  int tempCoin = 0;
  float coinCount = 0;
  float lowCount = 0;
  bool control = false;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void StartCountUp(int value);
  engine::Routine ShowContinueLater();

  int lastGain_ = 0;
};
