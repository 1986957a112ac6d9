#pragma once
// LevelBehaviour: the root component of every level object. The level ends through
// LevelCompleteState (the enemy manager with a win, the rifle and the bullet with a loss), which
// raises Completed; the level manager relays it once as LevelManager::LevelCompleted.
//
//   engine::ScopedConnection ended = level->Completed().Connect([](bool success) { ... });
//   level->LevelCompleteState(true);
//
// Initiation (by the level manager, after the level is installed): the in-game advertising
// placements, the day mode, the player's path (the first WPController of the level, which places
// the covers and sets the rig walking), the player's skin objects, the level sounds, the level type and the
// player's weapon and armor looks. The shooting range's first visit shows its targets turning
// and its hint for 4 s of game time before the exit button shows.
// When the level object is created it registers its sound sources with the audio manager.
// BonusLevel and Controller::Level are level roots of their own kinds and add nothing.
// Main thread only.

#include <memory>
#include <vector>

#include "game/foundation/ItemData.h"
#include "game/foundation/SingletonBehaviour.h"
#include "game/gameplay/level/LevelTypes.h"
#include "game/gameplay/player/WPBehaviour.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Sound.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "platform/nav/NavigationSurface.h"

class LevelBehaviour : public Utilities::SingletonBehaviour<LevelBehaviour> {
 public:
  static constexpr const char* kWeaponSkinTag = "PlayerWeaponSkin";
  static constexpr const char* kArmorSkinTag = "PlayerArmorSkin";

  static void DeclareFields(engine::FieldList<LevelBehaviour>& fields);

  // Declared for subscribers; never raised.
  engine::Sink<void(int)> EnemyDead() { return enemyDead_; }
  // Raised with the level's outcome.
  engine::Sink<void(bool)> Completed() { return completed_; }

  // Raises Completed(success).
  void LevelCompleteState(bool success);
  // An ordinary level's initiation; its type becomes City.
  void LevelInitiate();
  // The shooting range's initiation; its type becomes Polygon.
  void LevelPolygonInitiate();
  // Without in-game brands (or once no-ads was bought) the ad placements go and their
  // replacements show exactly when the no-ads cross-promotion control is on. Missing entries are
  // dropped from both lists first.
  void InGameAdNoAdsControl();
  bool InGameAdActiveControl() const;
  // Past the main list, a level of the plain day or night vision draws one of the two at random.
  void DayModeState();
  // The equipped weapon's and armor's textures on their skins and the weapon's scope picture on
  // the crosshair. A skin whose record is missing stays as it is, with an Error line.
  void InitializePlayer();
  // The equipped weapon: the selection falls back to "0" when it is blank or no shop weapon, and
  // to "0" again when neither inventory holds it. None when that record is missing or no weapon.
  std::shared_ptr<Models::WeaponItem> GetSelectedWeapon();
  // The same for the armor, with "100".
  std::shared_ptr<Models::ArmorItem> GetSelectedArmor();
  // The end of the shooting range's first-visit show.
  void CloseAnimDidPolygon();

  Models::LevelTypes LevelType = Models::LevelTypes::Tutorial;
  Models::Visions levelVision = Models::Visions::Default;
  bool isBonus = false;
  engine::SceneObject player;
  engine::SceneObject playerWeaponSkin;
  engine::SceneObject playerArmorSkin;
  std::vector<engine::SceneObject> inGameAdObjects;
  std::vector<engine::SceneObject> inGameAdReplacementObjects;
  std::vector<engine::Ref<engine::audio::SoundSource>> audioSources;
  // The player's path, found at initiation.
  engine::Ref<Controller::WPController> playerWaypoint;
  // The level's walkable surface, built anew by the path set-up.
  engine::Ref<engine::nav::NavigationSurface> navMeshSurfaces;
  // The last shooting-range target animator started.
  engine::Ref<engine::anim::Animator> rotateAnimator;

  static constexpr const char* kHitPolygonTag = "HitPolygon";
  static constexpr const char* kTargetOpenState = "TargetRotateOpenAnim";
  static constexpr const char* kTargetCloseState = "TargetRotateCloseAnim";
  static constexpr double kPolygonShowSeconds = 4;
  static constexpr engine::Vector3 kRangeCameraOffset{-1.12f, -0.66f, 0.14f};

 protected:
  void OnCreate() override;

 private:
  void FindSkins();
  // The first WPController of the level sets up the player's path.
  void SetUpPlayerPath();
  void PlayOnTargets(const char* state);
  void ShowVision();

  engine::Signal<void(int)> enemyDead_;
  engine::Signal<void(bool)> completed_;
};

// A bonus level's root.
class BonusLevel : public LevelBehaviour {
 public:
  static void DeclareFields(engine::FieldList<BonusLevel>& fields) { fields.Base<LevelBehaviour>(); }
};

namespace Controller {
class Level : public LevelBehaviour {
 public:
  static void DeclareFields(engine::FieldList<Level>& fields) { fields.Base<LevelBehaviour>(); }
};
}  // namespace Controller
