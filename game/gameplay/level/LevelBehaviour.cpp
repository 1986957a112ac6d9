/*
 * Prepares a level object for play and reports its end. LevelInitiate and LevelPolygonInitiate are
 * the two entries; both set up the player's path, look up the skin objects, apply the vision,
 * start sounds and end in InitializePlayer, which needs the skins FindSkins stored. The equipped
 * items come from Select, which checks the player's stored choice against the shop and then the
 * inventories, and stores a default where a check fails. On the first range visit a timed show
 * runs until CloseAnimDidPolygon ends it. LevelCompleteState passes the outcome to completed_.
 */
#include "game/gameplay/level/LevelBehaviour.h"

#include <algorithm>

#include "game/foundation/AppSettings.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/InventoryManager.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "sdk/inventory/Fendrel.h"

void LevelBehaviour::DeclareFields(engine::FieldList<LevelBehaviour>& fields) {
  fields.Add("LevelType", &LevelBehaviour::LevelType)
      .Add("levelVision", &LevelBehaviour::levelVision)
      .Add("isBonus", &LevelBehaviour::isBonus)
      .Add("player", &LevelBehaviour::player)
      .Add("playerWeaponSkin", &LevelBehaviour::playerWeaponSkin)
      .Add("playerArmorSkin", &LevelBehaviour::playerArmorSkin)
      .Add("inGameAdObjects", &LevelBehaviour::inGameAdObjects)
      .Add("inGameAdReplacementObjects", &LevelBehaviour::inGameAdReplacementObjects)
      .Add("audioSources", &LevelBehaviour::audioSources)
      .Add("navMeshSurfaces", &LevelBehaviour::navMeshSurfaces);
}

// Sources are registered only here, so an audio manager that appears after the level was created
// gets none of them from this class. Empty entries are skipped.
void LevelBehaviour::OnCreate() {
  Managers::AudioManager* audio = Managers::AudioManager::Instance();
  if (!audio) return;
  for (const auto& source : audioSources) {
    if (auto* registered = source.get()) audio->Register(registered);
  }
}

void LevelBehaviour::LevelCompleteState(bool success) { completed_.Emit(success); }

namespace {
void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (auto* shownButton = button.get()) shownButton->sceneObject().SetActive(shown);
}

Views::TopBarView* TopBar() {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  return topBar ? topBar->View() : nullptr;
}

void Log(bool error, const std::string& message) {
  if (error) {
    engine::Log::Error({}, message);
  } else {
    engine::Log::Info({}, message);
  }
}

// The selection of one kind: falls back to `defaultId` when blank or no shop entry of `category`,
// and again when neither inventory holds it; gives the record of the id it settles on.
struct Selection {
  Enumerations::ShopItemCategory category;
  const char* defaultId;
  // Called before and after a possible correction in Select, so it has to read the live player
  // data and not a cached value.
  std::string (*read)();
  const char* blankText;
  bool blankIsError;
  const char* defaultText;
  const char* heldText;
  const char* bugText;
};

// Works in two passes: the stored id must be a shop entry of the right category, then one of the
// inventories must hold it. For the weapon, a stored "100" that the shop lists as armor fails the
// first pass, so "0" is unlocked and selected and goes on to the second. Without a shop the result
// is null.
std::shared_ptr<Models::ItemData> Select(const Selection& kind) {
  Managers::ShopManager* shop = Managers::ShopManager::Instance();
  const std::string selected = kind.read();
  // An empty string and one of only spaces, tabs or line ends both give npos and count as blank.
  const bool blank = selected.find_first_not_of(" \t\r\n") == std::string::npos;
  if (blank) Log(kind.blankIsError, kind.blankText + selected);
  const Models::ShopItemModel* entry = shop ? shop->Find(selected) : nullptr;
  // An id the shop does not hold counts as one of another category.
  if (blank || !entry || entry->category != kind.category) {
    engine::Log::Info({}, kind.defaultText + selected);
    if (shop) {
      shop->UnlockItem(kind.defaultId);
      shop->SetSelected(kind.category, kind.defaultId);
    }
  }
  std::string id = kind.read();
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  // One inventory is enough, and Fendrel is asked only when the game's own inventory is absent or
  // does not hold the id.
  if ((inventory && inventory->CheckInventory(id)) || QuillmoorGames::FendrelModule::Fendrel::HasItem(id)) {
    engine::Log::Info({}, kind.heldText + id);
  } else {
    engine::Log::Error({}, kind.bugText + id);
    // The default is taken without another inventory check, so its shop record is used even if
    // neither inventory holds it.
    id = kind.defaultId;
    if (shop) shop->SetSelected(kind.category, id);
  }
  const Models::ShopItemModel* record = shop ? shop->Find(id) : nullptr;
  return record ? record->item.get() : nullptr;
}

void SkinWith(engine::SceneObject skin, const engine::AssetRef<engine::render::Texture>& texture) {
  auto* renderer = skin ? skin.FindComponent<engine::render::Renderer>() : nullptr;
  // The empty test has to come before the index. Only the first material slot gets the texture;
  // further slots keep theirs.
  if (!renderer || renderer->sharedMaterials().empty() || !renderer->sharedMaterials()[0]) return;
  renderer->sharedMaterials()[0]->SetTexture(engine::render::Material::kMainTexture, texture.get());
}

// The first object below `root` (itself included, depth first) with `tag`.
engine::SceneObject FindTagged(engine::Transform root, std::string_view tag) {
  if (root.sceneObject().CompareTag(tag)) return root.sceneObject();
  for (int i = 0, n = root.childCount(); i < n; ++i) {
    if (engine::SceneObject found = FindTagged(root.GetChild(i), tag)) return found;
  }
  return {};
}
}  // namespace

// Overwrites whatever the two fields held. With no tagged object the field becomes empty, and
// SkinWith then does nothing for it.
void LevelBehaviour::FindSkins() {
  // In this level's own tree: a level disposed in this frame is still in the scene until its end.
  playerWeaponSkin = FindTagged(transform(), kWeaponSkinTag);
  playerArmorSkin = FindTagged(transform(), kArmorSkinTag);
}

void LevelBehaviour::ShowVision() {
  UIModule* module = UIModule::Instance();
  auto* shop = module ? module->Get<ViewModels::ShopViewModel>() : nullptr;
  if (!shop) return engine::Log::Error({}, "[LevelBehaviour] ShopViewModel is not in the screen registry");
  shop->ItemVisionOnLevel(this);
}

// DayModeState comes before ShowVision because it may still change levelVision, and FindSkins
// before InitializePlayer because that paints the objects it finds.
void LevelBehaviour::LevelInitiate() {
  InGameAdNoAdsControl();
  DayModeState();
  SetUpPlayerPath();
  FindSkins();
  ShowVision();
  if (auto* audio = Managers::AudioManager::Instance()) audio->GameSounds(engine::RandomNumbers::Get().IntBetween(0, 2));
  LevelType = Models::LevelTypes::City;
  InitializePlayer();
}

void LevelBehaviour::SetUpPlayerPath() {
  playerWaypoint = sceneObject().FindComponentInChildren<Controller::WPController>();
  if (Controller::WPController* path = playerWaypoint.get()) path->ManageWaypoint();
}

// Differs from LevelInitiate in leaving out the ad placements and the day mode, so those stay as
// the level object brings them.
void LevelBehaviour::LevelPolygonInitiate() {
  SetUpPlayerPath();
  FindSkins();
  ShowVision();
  if (auto* audio = Managers::AudioManager::Instance()) audio->GameSounds(engine::RandomNumbers::Get().IntBetween(0, 2));
  LevelType = Models::LevelTypes::Polygon;
  // The mark is set only in CloseAnimDidPolygon, so a first visit that ends before the show does
  // plays it again next time.
  if (!Models::PlayerData::DidPolygonOpen()) {
    engine::Log::Info({}, "poligon tutorial");
    PlayOnTargets(kTargetOpenState);
    if (auto* topBar = TopBar()) {
      Show(topBar->polyGonText, true);
      Show(topBar->btnPolygonExit, false);
    }
    if (auto* rig = Controller::PlayerController::player.get()) rig->isGunControl = false;
    // The level goes in as a parameter and not as a capture: a coroutine copies its parameters
    // into its frame, while captures live in the lambda object, a temporary that is gone once this
    // statement ends and before the wait is over.
    StartRoutine([](LevelBehaviour* level) -> engine::Routine {
      co_await engine::WaitGameSeconds(kPolygonShowSeconds);
      level->CloseAnimDidPolygon();
    }(this));
  }
  if (auto* follow = Miscellaneous::Camera::CameraFollow::cam.get()) follow->Offset = kRangeCameraOffset;
  InitializePlayer();
}

// Reverses the first-visit steps. Each part has its own null check, so a missing top bar does not
// keep the gun locked or the visit unmarked.
void LevelBehaviour::CloseAnimDidPolygon() {
  PlayOnTargets(kTargetCloseState);
  if (auto* topBar = TopBar()) {
    Show(topBar->polyGonText, false);
    Show(topBar->btnPolygonExit, true);
  }
  if (auto* rig = Controller::PlayerController::player.get()) rig->isGunControl = true;
  if (auto* follow = Miscellaneous::Camera::CameraFollow::cam.get()) follow->setEnabled(true);
  Models::PlayerData::SetDidPolygonOpen(true);
}

void LevelBehaviour::PlayOnTargets(const char* state) {
  for (engine::SceneObject target : engine::SceneObject::FindAllByTag(kHitPolygonTag)) {
    if (auto* animator = target.FindComponent<engine::anim::Animator>()) {
      animator->Play(state);
      rotateAnimator = animator;
    }
  }
}

void LevelBehaviour::InGameAdNoAdsControl() {
  const auto dropMissing = [](std::vector<engine::SceneObject>& objects) {
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const engine::SceneObject& o) { return !o; }),
                  objects.end());
  };
  // The loops below call SetActive on each entry without a test, so empty handles have to go
  // first.
  dropMissing(inGameAdObjects);
  dropMissing(inGameAdReplacementObjects);
  // Brands on and no purchase is the one case where both lists keep their state. Brands off, or on
  // with a purchase, hides the placements, and the cross-promotion flag alone decides the
  // replacements.
  if (Utilities::AppSettings::InGameBrandAndroid && !Models::PlayerData::NoAdsPurchased()) return;
  for (engine::SceneObject& placement : inGameAdObjects) placement.SetActive(false);
  for (engine::SceneObject& replacement : inGameAdReplacementObjects) {
    replacement.SetActive(Utilities::AppSettings::NoAdsCrossPromoControl);
  }
}

bool LevelBehaviour::InGameAdActiveControl() const { return Utilities::AppSettings::InGameBrandAndroid; }

void LevelBehaviour::DayModeState() {
  const Managers::LevelManager* levels = Managers::LevelManager::Instance();
  const int mainCount = levels ? static_cast<int>(levels->levelNameList.size()) : 0;
  if (Models::PlayerData::LastPlayedLevel() <= mainCount) return;
  // Other visions are never replaced here; only the plain day and night ones are open to the draw,
  // and either can turn into the other.
  if (levelVision != Models::Visions::Default && levelVision != Models::Visions::NightDefaultMode) return;
  levelVision = engine::RandomNumbers::Get().IntBetween(0, 2) == 0 ? Models::Visions::Default
                                                                    : Models::Visions::NightDefaultMode;
}

// The table is built once, yet it holds the reading function and not an id, so each call sees the
// current selection. The cast gives null for a record that is not a weapon.
std::shared_ptr<Models::WeaponItem> LevelBehaviour::GetSelectedWeapon() {
  static const Selection kWeapon{Enumerations::ShopItemCategory::SniperGun,
                                 "0",
                                 &Models::PlayerData::SelectedGun,
                                 "PLAYER DATA GUN NULL: ",
                                 false,
                                 "Level behaviour if default: ",
                                 "Level In\u0131t: PlayerData.SelectedGun: ",
                                 "----INVERTORY BUG Gun: "};
  return std::dynamic_pointer_cast<Models::WeaponItem>(Select(kWeapon));
}

std::shared_ptr<Models::ArmorItem> LevelBehaviour::GetSelectedArmor() {
  static const Selection kArmor{Enumerations::ShopItemCategory::Armor,
                                "100",
                                &Models::PlayerData::SelectedArmor,
                                "PLAYER DATA ARMOR NULL: ",
                                true,
                                "GetSelectedArmor SelectedArmor : ",
                                "Level In\u0131t: PlayerData.SelectedARMOR: ",
                                "-----INVERTORY BUG ARMOR: "};
  return std::dynamic_pointer_cast<Models::ArmorItem>(Select(kArmor));
}

// Weapon and armor are handled apart, so a missing record for one does not stop the other. Both
// selections may be corrected in the player data here before anything is painted.
void LevelBehaviour::InitializePlayer() {
  const std::shared_ptr<Models::WeaponItem> weapon = GetSelectedWeapon();
  const std::shared_ptr<Models::ArmorItem> armor = GetSelectedArmor();
  engine::Log::Info({}, "Get gun : " + (weapon ? weapon->ToString() : std::string("null")));
  engine::Log::Info({}, "Get armor : " + (armor ? armor->ToString() : std::string("null")));
  if (weapon) {
    SkinWith(playerWeaponSkin, weapon->texture);
    Managers::UIManager* ui = Managers::UIManager::Instance();
    if (auto* scope = ui && ui->crossHair ? ui->crossHair.FindComponentInChildren<engine::ui::RawImage>(true) : nullptr) {
      scope->setTexture(weapon->weaponScope.path());
    }
  } else {
    // Reads the selection anew, so the id shown is the one left after any correction in Select.
    engine::Log::Error({}, "[LevelBehaviour] no weapon record for \"" + Models::PlayerData::SelectedGun() +
                               "\"; the weapon skin stays as it is");
  }
  if (armor) {
    SkinWith(playerArmorSkin, armor->texture);
  } else {
    engine::Log::Error({}, "[LevelBehaviour] no armor record for \"" + Models::PlayerData::SelectedArmor() +
                               "\"; the armor skin stays as it is");
  }
}
