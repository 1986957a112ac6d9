#pragma once
// ViewModels::GachaViewModel: the gacha cases screen. The player owns cases of three kinds
// (0 common, 1 uncommon, 2 rare, one page each on the case pager) and keys; opening a case spends
// it and one key and spins the prize strip, and the strip cell under the pointer when it stops is
// the prize. A weapon or armor not owned yet is added and selected, a duplicate pays its cost in
// coins, a prize without an item pays its cost in coins; 0.8 s later the prize show opens.
//
// The strip: each prize of the chosen case appears `odd` times, in an order shuffled by the
// engine's random numbers. A spin speeds up by 5 a frame from scrollSpeed to above a maximum drawn
// in 1400..1949, slows by 5 a frame to below scrollSpeedMin and stops; each frame the strip turns
// toward a far point by scrollSpeed / 300000 of the way (Vector3::Slerp). The game is paused while
// the screen is open, so every wait here is on real time.
//
// The prize search casts a flat ray up from the pointer. While the ray meets nothing, or first
// meets something that is not a prize cell, the strip moves up 65 and the ray is cast again, until
// the strip has moved its whole length; then the strip cell nearest the pointer is the prize.

#include <memory>
#include <string>
#include <vector>

#include "game/screens/gacha/GachaModel.h"
#include "game/screens/gacha/GachaView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Routine.h"
#include "platform/render/Texture.h"
#include "platform/ui/PagedScrollView.h"

namespace ViewModels {

class GachaViewModel : public Rendal::Core::ViewModel<Views::GachaView, Models::GachaModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::GachaView, Models::GachaModel>;
  using Prize = std::shared_ptr<Models::GachaItemModel>;

  // The strip's local position when it is rebuilt or the spin panel opens.
  static constexpr float kStripStartY = 1300;
  // What the prize search moves the strip by before casting again.
  static constexpr float kRecastStep = 65;
  // The tag of the strip cells.
  static constexpr const char* kPrizeTag = "GachaItem";

  static void DeclareFields(engine::FieldList<GachaViewModel>& fields) {
    fields.Base<Base>()
        .Add("gachaDataCommonList", &GachaViewModel::gachaDataCommonList)
        .Add("gachaDataUncommonList", &GachaViewModel::gachaDataUncommonList)
        .Add("gachaDataRareList", &GachaViewModel::gachaDataRareList)
        .Add("gachaScrool", &GachaViewModel::gachaScrool)
        .Add("scrollSpeed", &GachaViewModel::scrollSpeed)
        .Add("scrollSpeedMin", &GachaViewModel::scrollSpeedMin)
        .Add("keySprite", &GachaViewModel::keySprite)
        .Add("rareSprite", &GachaViewModel::rareSprite);
  }

  void Bind() override;
  void Unbind() override;

  // Turns the case pages to the rare page when rare cases are owned, else the uncommon page when
  // uncommon ones are, else the first page.
  void BoxSelected();
  // Shows the current page's case (pages 0 to 2).
  void UpdateScrollBoxScreen();
  // Shows case `boxId`: the key tutorial on the first visit from its level on; for a case other
  // than the one shown, its strip, its marker and its content grid (rarest first).
  void OpenBox(int boxId);
  // No case selected, the counters refreshed, the current page's case shown.
  void GatchaInitialize();
  // The case buttons: the spin panel when the case can be opened; else, from the second try on,
  // the "not enough" panel with the missing case's or key's picture.
  void OpenSpinPanel();
  // The spin button: spends the case and a key and starts the spin. Does nothing without a
  // selected case, unless canOpen() is 1 and both counts are above 0, while a spin runs, or when
  // the strip has no cell.
  void Spin();
  void CloseSpin();
  // Ends the key tutorial.
  void CloseKey();
  // 1: no case selected, or a case and a key; 0: neither; -1: no key; -2: no case (of the selected
  // kind). Negative counts count as present.
  int canOpen() const;
  // Writes "x" and each count into the counters, yellow when not 0, else red.
  void refreshCountsOnScene();
  // The strip's prizes: each prize of `list` `odd` times, shuffled.
  void RandomFillSpinDataList(const std::vector<engine::AssetRef<Models::GachaItemModel>>& list);
  // `list` in a uniformly random order (Fisher-Yates, the engine's random numbers).
  static std::vector<Prize> Shuffle(std::vector<Prize> list);
  // Rebuilds the strip's cells from spinItemDataList, the strip back at its start.
  void SpinDataInstantiate();
  void SpinItemsClear();
  void AfterRewardClear();
  // Finds the prize under the pointer, lines the strip up on it, pays it and opens the prize show
  // 0.8 s of real time later.
  void FindRewardItem();
  // Pays a prize with an item: a new weapon or armor is remembered, selected and announced; a
  // duplicate pays the prize's cost and shows the prize show's coin note.
  void AddGachaInventory(const Models::GachaItemModel& item);
  // Appends `itemId` to PlayerData GachaItems unless it is listed.
  static void SaveGachaItem(const std::string& itemId);
  void CoinTutorialOpen();
  static void AddGachaCoin(int cost);
  void DecraseCounts();
  void decraseBoxCount();
  static void decraseKeyCount();
  static void TextColorChange(engine::ui::Text* text, int count);
  // Each case button is usable only while its count is above 0.
  void CaseBoxState();
  // Puts the marker on `button`.
  void SelectedButton(engine::ui::Button* button);

  // The prizes of each case kind.
  std::vector<engine::AssetRef<Models::GachaItemModel>> gachaDataCommonList;
  std::vector<engine::AssetRef<Models::GachaItemModel>> gachaDataUncommonList;
  std::vector<engine::AssetRef<Models::GachaItemModel>> gachaDataRareList;
  // The strip's prizes in strip order, and the strip cells made from them.
  std::vector<Prize> spinItemDataList;
  std::vector<engine::Ref<Views::GachaItemElement>> scrollItems;
  // The case pages, one page per case kind.
  engine::Ref<engine::ui::PagedScrollView> gachaScrool;
  int selectedBoxId = -1;
  bool spin = false;
  // 1 speeding up, -1 slowing down, 0 stopped.
  int spinState = 0;
  float scrollSpeed = 995;
  int scrolSpeedMax = 1400;
  int scrollSpeedMin = 1000;
  // The pictures of the "not enough" panel.
  engine::AssetRef<engine::render::Sprite> keySprite;
  engine::AssetRef<engine::render::Sprite> rareSprite;

 protected:
  // The case pager gets the children of its content as its pages, when it has none.
  void OnCreate() override;

 private:
  const std::vector<engine::AssetRef<Models::GachaItemModel>>* BoxList(int boxId) const;
  int SelectedBoxCount() const;
  engine::ui::Button* BoxButton(int boxId) const;
  void ShowNotEnough(const engine::AssetRef<engine::render::Sprite>& picture);
  // One frame of the spin: the speed's step and the strip's move, or the stop.
  void SpinTick();
  engine::Routine SpinRoutine();
  engine::Routine CloseStep();
  Views::GachaItemElement* PrizeCellUnderPointer() const;
  Views::GachaItemElement* StripCellNearestPointer() const;
  float StripLength() const;
  // The cell template as an object file, to make many cells from.
  std::shared_ptr<engine::ObjectFile> CellFile() const;

  std::vector<engine::ScopedConnection> listeners_;
  engine::RoutineHandle spinRoutine_;
};

}  // namespace ViewModels
