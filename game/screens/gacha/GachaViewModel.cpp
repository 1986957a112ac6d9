/*
 * Runs the gacha cases screen: it fills the content grid and the prize strip for the chosen case,
 * spins the strip and pays out the cell that stops at the pointer. OpenBox loads a case's prize
 * list; the strip gets a shuffled copy weighted by odds, the grid a copy sorted by rarity. Spin
 * takes one case and one key and starts a routine that calls SpinTick while the speed rises and
 * falls, after which FindRewardItem settles the prize. selectedBoxId (0 to 2, or -1 for none) ties
 * pages, counts and lists together, so a case has to be opened before a spin can start.
 */
#include "game/screens/gacha/GachaViewModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/gacha/GachaShowModel.h"
#include "game/screens/gacha/GachaShowViewModel.h"
#include "game/screens/map/MapView.h"
#include "game/screens/shop/ShopManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/physics/FlatShapes.h"
#include "platform/ui/LayoutGroup.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"

namespace ViewModels {
namespace {

using Models::PlayerData;

constexpr const char* kTutorialLevelKey = "GatchaTutorialOpenLevel";
constexpr int kTutorialLevelDefault = 9;
constexpr const char* kWeaponEvent = "gacha-weapon";
constexpr const char* kArmorEvent = "gacha-armor";
constexpr int kSpeedStep = 5;
// Bounds of the top speed drawn for each spin: 1400 up to 1949. A higher draw means more ticks of
// speeding up and slowing down, so spins can differ in length.
constexpr int kSpeedMaxLow = 1400;
constexpr int kSpeedMaxHigh = 1950;  // exclusive
constexpr float kTargetLow = 17000;
constexpr float kTargetHigh = 20000;
// Turns the speed into the share of the remaining way to the target that one tick covers: 1500 /
// 300000 = 0.005.
constexpr float kSpeedToFraction = 1.0f / 300000.0f;
constexpr float kRayLength = 10;
// The strip's y once aligned: the hit cell's anchored x less this.
constexpr float kAlignOffset = 600;
// The speed changes by kSpeedStep per tick, not per elapsed second, so changing this wait can also
// change how long a spin lasts.
constexpr double kTickSeconds = 0.001;
constexpr double kShowDelaySeconds = 0.8;
constexpr engine::Vector2 kGridThumbnailSize{256, 256};
constexpr engine::Vector2 kStripThumbnailSize{250, 250};
constexpr engine::Vector2 kStripColliderSize{350, 350};
constexpr engine::Vector2 kStripCellSize{200, 200};
constexpr engine::Color kCountColor{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kNoneColor{1, 0, 0, 1};

// Does nothing for an unset object, as SetOrder does for a null canvas, so callers can pass
// optional scene widgets untested.
void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

void SetOrder(engine::ui::Canvas* canvas, int order) {
  if (canvas) canvas->setSortingOrder(order);
}

void SetThumbnailSize(Views::GachaItemElement& cell, engine::Vector2 size) {
  engine::ui::Image* picture = cell.thumbnail.get();
  if (!picture) return;
  if (auto* rect = picture->FindComponent<engine::ui::RectTransform>()) rect->setSizeDelta(size);
}

void SetColliderSize(Views::GachaItemElement& cell, engine::Vector2 size) {
  if (auto* box = cell.FindComponent<engine::physics::FlatBoxShape>()) box->setSize(size);
}

// Returns null when the module, the show's view model or its view is absent, so callers have to
// test the result.
Views::GachaShowView* ShowView() {
  UIModule* module = UIModule::Instance();
  auto* show = module ? module->Get<GachaShowViewModel>() : nullptr;
  return show ? show->View() : nullptr;
}

// A missing service costs only the event: it is logged as a warning and the prize flow goes on.
void SendAttribution(const char* eventName) {
  namespace analytics = QuillmoorGames::OndrelModule;
  if (auto* attribution = analytics::Ondrel::Service<analytics::Services::Adjust::IAdjustAnalyticsService>()) {
    attribution->SendCustom(eventName);
  } else {
    engine::Log::Warning({}, std::string("[Gacha] no attribution analytics service is registered; the event ") +
                                 eventName + " is not sent");
  }
}

}  // namespace

// ---- Opening and closing ----

void GachaViewModel::OnCreate() {
  engine::ui::PagedScrollView* pager = gachaScrool.get();
  // Pages are registered only while the pager has none; otherwise a pager that already lists its
  // pages would get them twice.
  if (!pager || pager->PageCount() > 0 || !pager->content) return;
  engine::Transform pages = pager->content->transform();
  for (int index = 0; index < pages.childCount(); ++index) {
    engine::SceneObject page = pages.GetChild(index).sceneObject();
    pager->AddPage(page);
  }
}

void GachaViewModel::Bind() {
  Views::GachaView* shown = View();
  Models::GachaModel& model = *Model;
  model.viewModel = this;
  // Skips buttons not set in the scene and keeps each connection in listeners_, where Unbind can
  // drop it.
  const auto listen = [this](engine::ui::Button* button, auto action) {
    if (button) listeners_.push_back(button->onClick.AddListener(std::move(action)));
  };
  listen(shown->closeSpinButton.get(), [this] { CloseSpin(); });
  listen(shown->closeKeyButton.get(), [this] { CloseKey(); });
  listen(shown->closeButton.get(), [this] { Model->Close(); });
  if (engine::ui::Button* spinButton = shown->spinButton.get()) spinButton->setInteractable(false);
  listen(shown->spinButton.get(), [this] { Spin(); });
  for (int box = 0; box < 3; ++box) listen(BoxButton(box), [this] { OpenSpinPanel(); });
  listen(shown->enoughCloseButton.get(), [this] { Model->NotEnoughClose(); });
  listen(shown->enoughShopButton.get(), [this] { Model->OpenShop(); });

  BoxSelected();
  // With no case selected, the OpenBox reached through UpdateScrollBoxScreen can't take its early
  // return, so grid and strip are rebuilt even if the same case was shown last time.
  selectedBoxId = -1;
  refreshCountsOnScene();
  UpdateScrollBoxScreen();
  refreshCountsOnScene();

  // Set only after UpdateScrollBoxScreen, because OpenBox reads this flag to decide on the key
  // tutorial; set earlier, it would keep the tutorial from showing on the first visit.
  PlayerData::SetDidGatchaOpen(true);
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (Views::MapView* map = ui ? ui->mapView() : nullptr) Show(map->gatchaTutorialPanel, false);
}

// The listeners' actions capture this view model, so they are dropped here; a later Bind then adds
// them afresh without doubling them.
void GachaViewModel::Unbind() {
  listeners_.clear();
  refreshCountsOnScene();
}

// ---- Case pages ----

void GachaViewModel::BoxSelected() {
  // Picks the rarest case the player owns. Counts of 3 common, 1 uncommon and 0 rare give page 1;
  // with no case at all it falls back to page 0.
  const int page = PlayerData::RareBoxCount() > 0 ? 2 : PlayerData::UnCommonBoxCount() > 0 ? 1 : 0;
  engine::ui::PagedScrollView* pager = gachaScrool.get();
  if (!pager) return;
  pager->SetStartingPage(page);
  pager->SetCurrentPage(page);
  pager->ChangePage(page);
}

// Page numbers double as case ids. Without a pager page 0 is taken, and a page past the three
// cases leaves the selection as it is.
void GachaViewModel::UpdateScrollBoxScreen() {
  const int page = gachaScrool ? gachaScrool->CurrentPage() : 0;
  if (page < 3) OpenBox(page);
}

// Resetting the selection forces a full rebuild of the current page, which OpenBox would otherwise
// skip as already open.
void GachaViewModel::GatchaInitialize() {
  selectedBoxId = -1;
  refreshCountsOnScene();
  UpdateScrollBoxScreen();
}

void GachaViewModel::OpenBox(int boxId) {
  Views::GachaView* shown = View();
  // Checked before the early return below, so the tutorial can also appear when the case is
  // already selected. Order 5 lifts the key canvas above the tutorial canvas at 4.
  if (PlayerData::LastPlayedLevel() >= Views::MapView::TutorialOpenLevelFireBase(kTutorialLevelKey, kTutorialLevelDefault) &&
      !PlayerData::DidGatchaOpen()) {
    Show(shown->gachaKeyTutorialPanel, true);
    SetOrder(shown->gachaKeyTutorialCanvas.get(), 4);
    SetOrder(shown->keyCanvas.get(), 5);
  }
  if (boxId == selectedBoxId) return;
  selectedBoxId = boxId;
  if (engine::ui::Button* spinButton = shown->spinButton.get()) spinButton->setInteractable(true);

  // Each old cell is hidden before it is destroyed, so it is out of sight at once even if
  // destruction takes effect later.
  for (engine::SceneObject cell : shown->goItemsList) {
    if (cell) {
      cell.SetActive(false);
      engine::SceneObject::Destroy(cell);
    }
  }
  shown->goItemsList.clear();
  // Puts the case's picture on the show screen's shared box material ahead of time. A case id
  // without a texture leaves the material's picture unchanged.
  if (Views::GachaShowView* showView = ShowView()) {
    auto material = showView->gachaShowBoxMaterial.get();
    if (material && boxId >= 0 && boxId < static_cast<int>(showView->gachaShowBoxTexture.size())) {
      material->SetTexture(engine::render::Material::kMainTexture, showView->gachaShowBoxTexture[boxId].get());
    }
  }

  const std::vector<engine::AssetRef<Models::GachaItemModel>>* list = BoxList(boxId);
  if (!list) return;
  // The order matters: SpinDataInstantiate builds its cells from the spinItemDataList that this
  // call has just filled.
  RandomFillSpinDataList(*list);
  SpinDataInstantiate();
  SelectedButton(BoxButton(boxId));

  std::vector<Prize> content;
  for (const auto& prize : *list) {
    if (Prize loaded = prize.get()) content.push_back(std::move(loaded));
  }
  // Higher rarity values come first, and the stable sort keeps prizes of equal rarity in list
  // order. Sorting works on a separate copy, so the strip's random order is not touched.
  std::stable_sort(content.begin(), content.end(), [](const Prize& a, const Prize& b) {
    return static_cast<int>(a->gachaRarity) > static_cast<int>(b->gachaRarity);
  });
  std::shared_ptr<engine::ObjectFile> cellFile = CellFile();
  if (!cellFile) return;
  for (const Prize& prize : content) {
    engine::SceneObject made = engine::Instantiate(*cellFile, shown->gachaRoot);
    made.SetActive(true);
    auto* cell = made.FindComponent<Views::GachaItemElement>();
    if (!cell) continue;
    SetThumbnailSize(*cell, kGridThumbnailSize);
    cell->Set(prize);
    if (boxId == 0) SetColliderSize(*cell, {0, 0});
    shown->goItemsList.push_back(made);
  }
}

// ---- Counters ----

int GachaViewModel::canOpen() const {
  if (selectedBoxId == -1) return 1;
  const int cases = SelectedBoxCount();
  const int keys = PlayerData::KeyCount();
  if (keys != 0 && cases != 0) return 1;
  if (keys == 0 && cases == 0) return 0;
  return keys == 0 ? -1 : -2;
}

void GachaViewModel::refreshCountsOnScene() {
  Views::GachaView* shown = View();
  // Unbind calls this too, hence the check for a missing view.
  if (!shown) return;
  const std::pair<engine::ui::Text*, int> counters[] = {
      {shown->commonBoxCount.get(), PlayerData::CommonBoxCount()},
      {shown->unCommonBoxCount.get(), PlayerData::UnCommonBoxCount()},
      {shown->rareBoxCount.get(), PlayerData::RareBoxCount()},
      {shown->keyCount.get(), PlayerData::KeyCount()},
  };
  for (const auto& [text, count] : counters) {
    if (!text) continue;
    text->setText("x" + std::to_string(count));
    TextColorChange(text, count);
  }
}

void GachaViewModel::TextColorChange(engine::ui::Text* text, int count) {
  if (text) text->setColor(count != 0 ? kCountColor : kNoneColor);
}

void GachaViewModel::CaseBoxState() {
  const int counts[] = {PlayerData::CommonBoxCount(), PlayerData::UnCommonBoxCount(), PlayerData::RareBoxCount()};
  for (int box = 0; box < 3; ++box) {
    if (engine::ui::Button* button = BoxButton(box)) button->setInteractable(counts[box] > 0);
  }
}

void GachaViewModel::SelectedButton(engine::ui::Button* button) {
  engine::SceneObject marker = View()->selectedButton;
  if (!marker || !button) return;
  marker.SetActive(true);
  // Keeping local values while reparenting and then resetting position and scale puts the marker
  // at the new button's origin, whichever button it was on before.
  marker.transform().SetParent(button->transform(), false);
  marker.transform().setLocalPosition({0, 0, 0});
  marker.transform().setLocalScale({1, 1, 1});
}

// ---- The open-case button and its panels ----

void GachaViewModel::OpenSpinPanel() {
  Views::GachaView* shown = View();
  // Puts the strip back at its start, so that a spin does not begin where the last one stopped.
  if (engine::ui::RectTransform* strip = shown->spineRoot.get()) strip->transform().setLocalPosition({0, kStripStartY, 0});
  SetOrder(shown->keyCanvas.get(), 1);
  Show(shown->gachaContentTutorialPanel, false);
  SetOrder(shown->contentCanvas.get(), 1);

  const int verdict = canOpen();
  // The selection is tested as well because canOpen returns 1 when no case is chosen.
  if (selectedBoxId != -1 && verdict == 1) {
    Show(shown->spinPanel, true);
    SetOrder(shown->spinCanvas.get(), 6);
    return;
  }
  // Keys but no case: only the rare page reacts. The first press just records CaseShow and
  // returns; later presses show the panel with the rare case's picture.
  if (verdict == -2 && PlayerData::RareBoxCount() <= 0) {
    if (selectedBoxId != 2) return;
    if (!PlayerData::CaseShow()) {
      PlayerData::SetCaseShow(true);
      return;
    }
    engine::Log::Info({}, "KASA YOK");
    ShowNotEnough(rareSprite);
    return;
  }
  // What remains is mostly a lack of keys, so a player who has some leaves here. As with cases,
  // the first press only sets KeyShow and later ones show the panel.
  if (PlayerData::KeyCount() > 0) return;
  if (!PlayerData::KeyShow()) {
    PlayerData::SetKeyShow(true);
    return;
  }
  engine::Log::Info({}, "KEY YOK");
  ShowNotEnough(keySprite);
}

void GachaViewModel::ShowNotEnough(const engine::AssetRef<engine::render::Sprite>& picture) {
  Views::GachaView* shown = View();
  if (auto* canvas = shown->keyCanvas.get()) canvas->setOverrideSorting(false);
  if (auto* canvas = shown->contentCanvas.get()) canvas->setOverrideSorting(false);
  Show(shown->notEnoughPanel, true);
  if (engine::ui::Image* image = shown->enoughImage.get()) image->setSprite(picture.path());
}

void GachaViewModel::CloseSpin() {
  Show(View()->spinPanel, false);
  SetOrder(View()->spinCanvas.get(), 0);
}

// Moves the tutorial on from the key step to the content step: the key canvas and tutorial canvas
// drop to low orders while the content canvas rises to 3.
void GachaViewModel::CloseKey() {
  Views::GachaView* shown = View();
  SetOrder(shown->keyCanvas.get(), 1);
  Show(shown->gachaKeyTutorialPanel, false);
  SetOrder(shown->gachaKeyTutorialCanvas.get(), 0);
  Show(shown->gachaContentTutorialPanel, true);
  SetOrder(shown->contentCanvas.get(), 3);
}

// ---- The strip ----

void GachaViewModel::RandomFillSpinDataList(const std::vector<engine::AssetRef<Models::GachaItemModel>>& list) {
  spinItemDataList.clear();
  for (const auto& entry : list) {
    Prize prize = entry.get();
    if (!prize) continue;
    // The odds become a number of copies: prizes with odd 5 and 3 give 8 entries, 5 of them the
    // first prize. A prize with odd 0 gets no strip cell, though the content grid still lists it.
    for (int copy = 0; copy < prize->odd; ++copy) spinItemDataList.push_back(prize);
  }
  spinItemDataList = Shuffle(std::move(spinItemDataList));
}

std::vector<GachaViewModel::Prize> GachaViewModel::Shuffle(std::vector<Prize> list) {
  engine::RandomNumbers& random = engine::RandomNumbers::Get();
  // Walks from the end and swaps each entry with one at or before it. IntBetween excludes its
  // upper bound, so index + 1 lets an entry stay in place. Lists of 0 or 1 entries skip the loop.
  for (int index = static_cast<int>(list.size()) - 1; index >= 1; --index) {
    const int partner = random.IntBetween(0, index + 1);
    std::swap(list[partner], list[index]);
  }
  return list;
}

void GachaViewModel::SpinDataInstantiate() {
  Views::GachaView* shown = View();
  engine::ui::RectTransform* strip = shown->spineRoot.get();
  if (!strip) return;
  strip->transform().setLocalPosition({0, kStripStartY, 0});
  // The old cells must go before new ones are made, since clearing removes every cell element
  // found under the strip, not just those in scrollItems.
  SpinItemsClear();
  std::shared_ptr<engine::ObjectFile> cellFile = CellFile();
  if (!cellFile) return;
  auto* grid = strip->FindComponent<engine::ui::GridLayoutGroup>();
  if (grid) grid->setCellSize(kStripCellSize);
  scrollItems.reserve(spinItemDataList.size());
  for (const Prize& prize : spinItemDataList) {
    engine::SceneObject made = engine::Instantiate(*cellFile, strip->transform());
    made.SetActive(true);
    auto* cell = made.FindComponent<Views::GachaItemElement>();
    if (!cell) continue;
    SetThumbnailSize(*cell, kStripThumbnailSize);
    // The collider is what PrizeCellUnderPointer's ray hits, so its size decides how much of the
    // strip counts as a given prize.
    SetColliderSize(*cell, kStripColliderSize);
    cell->Set(prize);
    if (auto* rect = cell->FindComponent<engine::ui::RectTransform>()) rect->setSizeDelta(kStripCellSize);
    scrollItems.push_back(cell);
  }
  // Placed once, now: the cells never move within the strip, so the strip's layout does not run
  // again each frame (300 cells of it would cost a spin frame more than its move).
  if (grid) {
    grid->Arrange();
    grid->setEnabled(false);
  }
}

void GachaViewModel::SpinItemsClear() {
  if (scrollItems.empty()) return;
  engine::ui::RectTransform* strip = View()->spineRoot.get();
  if (strip) {
    for (auto* cell : strip->sceneObject().FindComponentsInChildren<Views::GachaItemElement>(true)) {
      // The strip is passed over in case the search returns a cell element on the strip object
      // itself; destroying it would take the whole strip away.
      if (cell->sceneObject() == strip->sceneObject()) continue;
      cell->sceneObject().SetActive(false);
      engine::SceneObject::Destroy(cell->sceneObject());
    }
  }
  scrollItems.clear();
}

void GachaViewModel::AfterRewardClear() { SpinItemsClear(); }

// ---- The spin ----

void GachaViewModel::Spin() {
  const int cases = SelectedBoxCount();
  // The range test is needed because canOpen accepts an unselected case. An empty strip is refused
  // before anything is paid, as it could yield no prize, and the spin flag keeps a second press
  // from starting another routine.
  if (selectedBoxId < 0 || selectedBoxId > 2 || canOpen() != 1 || cases <= 0 || PlayerData::KeyCount() <= 0 ||
      spin || scrollItems.empty()) {
    return;
  }
  Views::GachaView* shown = View();
  scrolSpeedMax = engine::RandomNumbers::Get().IntBetween(kSpeedMaxLow, kSpeedMaxHigh);
  Show(shown->spinnerObject, true);
  spinState = 1;
  spin = true;
  spinRoutine_ = StartRoutine(SpinRoutine());
  if (engine::ui::Button* spinButton = shown->spinButton.get()) spinButton->setInteractable(false);
  Show(shown->gachaScreenBlocker, true);
  // The case and key are taken at the start of the spin, before the prize is known.
  DecraseCounts();
}

void GachaViewModel::DecraseCounts() {
  decraseBoxCount();
  decraseKeyCount();
  refreshCountsOnScene();
}

// Has no lower limit of its own: it relies on Spin having checked that the selected count is above
// 0. The same holds for decraseKeyCount.
void GachaViewModel::decraseBoxCount() {
  std::ostringstream line;
  line << "SelectedBoxID : " << selectedBoxId;
  engine::Log::Info({}, line.str());
  switch (selectedBoxId) {
    case 0: PlayerData::SetCommonBoxCount(PlayerData::CommonBoxCount() - 1); break;
    case 1: PlayerData::SetUnCommonBoxCount(PlayerData::UnCommonBoxCount() - 1); break;
    case 2: PlayerData::SetRareBoxCount(PlayerData::RareBoxCount() - 1); break;
    default: break;
  }
}

void GachaViewModel::decraseKeyCount() { PlayerData::SetKeyCount(PlayerData::KeyCount() - 1); }

engine::Routine GachaViewModel::SpinRoutine() {
  while (spin) {
    co_await engine::WaitRealSeconds(kTickSeconds);
    // Tested again because spin may have been cleared during the wait.
    if (!spin) break;
    SpinTick();
  }
}

// One step of the spin. State 1 speeds up, -1 slows down, and any other state settles the prize.
// The limits are tested before the step, so with a top speed of 1400 a speed of 1400 still grows
// to 1405, and the next tick switches to slowing down.
void GachaViewModel::SpinTick() {
  if (spinState == 1) {
    if (scrollSpeed <= static_cast<float>(scrolSpeedMax)) scrollSpeed += kSpeedStep;
    else spinState = -1;
  } else if (spinState == -1) {
    if (scrollSpeed >= static_cast<float>(scrollSpeedMin)) scrollSpeed -= kSpeedStep;
    else spinState = 0;
  } else {
    engine::Log::Info({}, "Get gacha Spin");
    Show(View()->gachaScreenBlocker, false);
    FindRewardItem();
    // Draws a new shuffled data list. The cells already on the strip stay until
    // SpinDataInstantiate runs, so the prize just found is not disturbed.
    if (const auto* list = BoxList(selectedBoxId)) RandomFillSpinDataList(*list);
    spin = false;
    return;
  }
  engine::ui::RectTransform* strip = View()->spineRoot.get();
  if (!strip) return;
  const engine::Vector2 at = strip->anchoredPosition();
  // The strip covers a share of the way to a target redrawn each tick. At x 0, y 1000, speed 1500
  // and target 18000, it moves 0.005 of 17000, or 85 units. Steps therefore depend on the distance
  // left as well as on the speed.
  const float target = engine::RandomNumbers::Get().FloatBetween(kTargetLow, kTargetHigh);
  const engine::Vector3 moved =
      engine::Vector3::Slerp({at.x, at.y, 0}, {0, target, 0}, scrollSpeed * kSpeedToFraction);
  strip->setAnchoredPosition({moved.x, moved.y});
}

// ---- The prize ----

Views::GachaItemElement* GachaViewModel::PrizeCellUnderPointer() const {
  const engine::Vector3 from = View()->spinnerObject.transform().position();
  const engine::Vector3 up = transform().up();
  std::vector<engine::physics::FlatRayHit> hits =
      engine::physics::CastFlatRayAll({from.x, from.y}, {up.x, up.y}, kRayLength);
  if (hits.empty() || hits.front().tag() != kPrizeTag) return nullptr;
  auto* cell = hits.front().sceneObject.FindComponent<Views::GachaItemElement>();
  return cell && cell->Model ? cell : nullptr;
}

Views::GachaItemElement* GachaViewModel::StripCellNearestPointer() const {
  const engine::Vector3 pointer = View()->spinnerObject.transform().position();
  Views::GachaItemElement* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& ref : scrollItems) {
    Views::GachaItemElement* cell = ref.get();
    if (!cell || !cell->Model) continue;
    const float distance = (cell->transform().position() - pointer).sqrMagnitude();
    // Squared distances are enough for comparing, and the strict test keeps the earlier cell on a
    // tie.
    if (distance < best) {
      best = distance;
      nearest = cell;
    }
  }
  return nearest;
}

// Spans the outermost cell positions plus one cell width: cells at x 100, 300 and 500, each 200
// wide, give 400 + 200 = 600. Without cells, low stays above high and the result is 0.
float GachaViewModel::StripLength() const {
  float low = std::numeric_limits<float>::infinity();
  float high = -low;
  float width = 0;
  for (const auto& ref : scrollItems) {
    Views::GachaItemElement* cell = ref.get();
    auto* rect = cell ? cell->FindComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) continue;
    low = std::min(low, rect->anchoredPosition().x);
    high = std::max(high, rect->anchoredPosition().x);
    width = std::max(width, rect->size().x);
  }
  return high >= low ? high - low + width : 0;
}

void GachaViewModel::FindRewardItem() {
  Views::GachaView* shown = View();
  engine::ui::RectTransform* strip = shown->spineRoot.get();
  if (!strip || !shown->spinnerObject) return;
  Views::GachaItemElement* cell = PrizeCellUnderPointer();
  const float length = StripLength();
  // The ray can fall between two cells, so the strip is nudged by kRecastStep and cast again, for
  // at most about one strip length. If this still finds nothing, the cell nearest the pointer
  // wins.
  for (float moved = 0; !cell && moved < length; moved += kRecastStep) {
    const engine::Vector2 at = strip->anchoredPosition();
    strip->setAnchoredPosition({at.x, at.y + kRecastStep});
    cell = PrizeCellUnderPointer();
  }
  if (!cell) cell = StripCellNearestPointer();
  if (!cell) {
    engine::Log::Error({}, "[Gacha] the prize strip has no cell; no prize is paid");
    return;
  }
  shown->rewardedGachaItem = cell->Model;
  const Models::GachaItemModel& prize = *shown->rewardedGachaItem;
  if (auto* rect = cell->FindComponent<engine::ui::RectTransform>()) {
    // The strip travels along y while its cells are spread along x, so the cell's x gives the
    // strip's y: a cell at x 5000 puts the strip at y 4400.
    strip->setAnchoredPosition({strip->anchoredPosition().x, rect->anchoredPosition().x - kAlignOffset});
  }
  // A prize without an item is a coin prize, and its cost is the amount paid.
  if (!prize.content.item.empty()) {
    AddGachaInventory(prize);
  } else {
    engine::Log::Info({}, "Gacha coin prize : " + std::to_string(prize.content.cost));
    PlayerData::SetCoin(PlayerData::Coin() + prize.content.cost);
  }
  StartRoutine(CloseStep());
}

// The prize is already paid when this starts. The 0.8 s of real time leave the aligned strip in
// view before the show is started and the spin panel closes.
engine::Routine GachaViewModel::CloseStep() {
  co_await engine::WaitRealSeconds(kShowDelaySeconds);
  Views::GachaView* shown = View();
  if (engine::ui::Button* spinButton = shown->spinButton.get()) spinButton->setInteractable(true);
  Models::GachaShowModel::GachaBox();
  Show(shown->spinPanel, false);
  SetOrder(shown->spinCanvas.get(), 0);
}

void GachaViewModel::AddGachaInventory(const Models::GachaItemModel& item) {
  auto data = item.content.item.get();
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  if (!data || !inventory) return;
  const std::string id = data->Id();
  // When the item is not added, as for a duplicate, its cost is paid in coins instead and the coin
  // note is shown; the player's current selection stays.
  if (!inventory->AddItemIfNotExist(id, 1)) {
    PlayerData::SetCoin(PlayerData::Coin() + item.content.cost);
    CoinTutorialOpen();
    return;
  }
  Managers::ShopManager* shop = Managers::ShopManager::Instance();
  const Models::ShopItemModel* entry = shop ? shop->Find(id) : nullptr;
  if (!entry) {
    engine::Log::Error({}, "[Gacha] the won item " + id + " is not in the shop's catalogue; it is owned but not selected");
    return;
  }
  using Enumerations::ShopItemCategory;
  // Other categories are just owned: they are not recorded, selected or reported.
  if (entry->category != ShopItemCategory::SniperGun && entry->category != ShopItemCategory::Armor) return;
  SaveGachaItem(id);
  shop->SetSelected(entry->category, id);
  SendAttribution(entry->category == ShopItemCategory::SniperGun ? kWeaponEvent : kArmorEvent);
}

// Keeps the won ids as one comma-separated string without repeats. Empty parts are dropped, so
// "a,,b" plus "c" is stored as "a,b,c", and an id already listed leaves the string untouched. An
// id must not contain a comma, or it would be read back as two.
void GachaViewModel::SaveGachaItem(const std::string& itemId) {
  std::vector<std::string> ids;
  std::stringstream listed(PlayerData::GachaItems());
  for (std::string part; std::getline(listed, part, ',');) {
    if (!part.empty()) ids.push_back(part);
  }
  if (std::find(ids.begin(), ids.end(), itemId) != ids.end()) return;
  ids.push_back(itemId);
  std::string joined;
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
  PlayerData::SetGachaItems(joined);
}

void GachaViewModel::CoinTutorialOpen() {
  Views::GachaShowView* showView = ShowView();
  if (engine::ui::Text* note = showView ? showView->coinTutorialText.get() : nullptr) note->sceneObject().SetActive(true);
}

void GachaViewModel::AddGachaCoin(int cost) { PlayerData::SetCoin(PlayerData::Coin() + cost); }

// ---- Lookups ----

std::shared_ptr<engine::ObjectFile> GachaViewModel::CellFile() const {
  // Read once per build: a copy of a live object reads it again each time.
  Views::GachaItemElement* cellTemplate = View()->gachaItem.get();
  return cellTemplate ? engine::ObjectFile::Capture(cellTemplate->sceneObject()) : nullptr;
}

// Returns null for an id outside 0 to 2, including the -1 of no selection, so callers test the
// result before filling anything.
const std::vector<engine::AssetRef<Models::GachaItemModel>>* GachaViewModel::BoxList(int boxId) const {
  switch (boxId) {
    case 0: return &gachaDataCommonList;
    case 1: return &gachaDataUncommonList;
    case 2: return &gachaDataRareList;
    default: return nullptr;
  }
}

int GachaViewModel::SelectedBoxCount() const {
  switch (selectedBoxId) {
    case 0: return PlayerData::CommonBoxCount();
    case 1: return PlayerData::UnCommonBoxCount();
    case 2: return PlayerData::RareBoxCount();
    default: return 0;
  }
}

engine::ui::Button* GachaViewModel::BoxButton(int boxId) const {
  Views::GachaView* shown = View();
  if (!shown) return nullptr;
  switch (boxId) {
    case 0: return shown->commonBoxButton.get();
    case 1: return shown->uncommonBoxButton.get();
    case 2: return shown->rareBoxButton.get();
    default: return nullptr;
  }
}

}  // namespace ViewModels
