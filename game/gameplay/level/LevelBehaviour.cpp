#include "game/gameplay/level/LevelBehaviour.h"

#include <algorithm>

#include "game/foundation/AppSettings.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "platform/engine/RandomNumbers.h"

void LevelBehaviour::DeclareFields(engine::FieldList<LevelBehaviour>& fields) {
  fields.Add("LevelType", &LevelBehaviour::LevelType)
      .Add("levelVision", &LevelBehaviour::levelVision)
      .Add("isBonus", &LevelBehaviour::isBonus)
      .Add("player", &LevelBehaviour::player)
      .Add("playerWeaponSkin", &LevelBehaviour::playerWeaponSkin)
      .Add("playerArmorSkin", &LevelBehaviour::playerArmorSkin)
      .Add("inGameAdObjects", &LevelBehaviour::inGameAdObjects)
      .Add("inGameAdReplacementObjects", &LevelBehaviour::inGameAdReplacementObjects)
      .Add("audioSources", &LevelBehaviour::audioSources);
}

void LevelBehaviour::OnCreate() {
  Managers::AudioManager* audio = Managers::AudioManager::Instance();
  if (!audio) return;
  for (const auto& source : audioSources) {
    if (auto* registered = source.get()) audio->Register(registered);
  }
}

void LevelBehaviour::LevelCompleteState(bool success) { completed_.Emit(success); }

namespace {
// The first object below `root` (itself included, depth first) with `tag`.
engine::SceneObject FindTagged(engine::Transform root, std::string_view tag) {
  if (root.sceneObject().CompareTag(tag)) return root.sceneObject();
  for (int i = 0, n = root.childCount(); i < n; ++i) {
    if (engine::SceneObject found = FindTagged(root.GetChild(i), tag)) return found;
  }
  return {};
}
}  // namespace

void LevelBehaviour::FindSkins() {
  // In this level's own tree: a level disposed in this frame is still in the scene until its end.
  playerWeaponSkin = FindTagged(transform(), kWeaponSkinTag);
  playerArmorSkin = FindTagged(transform(), kArmorSkinTag);
}

void LevelBehaviour::LevelInitiate() {
  InGameAdNoAdsControl();
  DayModeState();
  FindSkins();
  if (auto* audio = Managers::AudioManager::Instance()) audio->GameSounds(engine::RandomNumbers::Get().IntBetween(0, 2));
  LevelType = Models::LevelTypes::City;
}

void LevelBehaviour::LevelPolygonInitiate() {
  FindSkins();
  if (auto* audio = Managers::AudioManager::Instance()) audio->GameSounds(engine::RandomNumbers::Get().IntBetween(0, 2));
  LevelType = Models::LevelTypes::Polygon;
}

void LevelBehaviour::InGameAdNoAdsControl() {
  const auto dropMissing = [](std::vector<engine::SceneObject>& objects) {
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const engine::SceneObject& o) { return !o; }),
                  objects.end());
  };
  dropMissing(inGameAdObjects);
  dropMissing(inGameAdReplacementObjects);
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
  if (levelVision != Models::Visions::Default && levelVision != Models::Visions::NightDefaultMode) return;
  levelVision = engine::RandomNumbers::Get().IntBetween(0, 2) == 0 ? Models::Visions::Default
                                                                    : Models::Visions::NightDefaultMode;
}
