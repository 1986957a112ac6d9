/*
 * Registers the gameplay components under one library name, grouped by the part of the game they
 * serve. RegisterTypes hands the engine a callback; the callback adds the component types to the
 * LibraryTypes object it is given, then registers messages for eight of them. The classes come
 * from the headers included here, so a new component needs both its include and an entry in a
 * chain. Field names are not set here: a class such as CrossHair lists them in its own
 * DeclareFields.
 */
#include "game/gameplay/RegisterTypes.h"

#include "game/gameplay/aim/CrossHair.h"
#include "game/gameplay/countdowns/CountDownAwardManager.h"
#include "game/gameplay/countdowns/CountDownManager.h"
#include "game/gameplay/countdowns/CountDownMissionManager.h"
#include "game/gameplay/countdowns/CountDownPolyManager.h"
#include "game/gameplay/aim/FPSController.h"
#include "game/gameplay/aim/FPSInputController.h"
#include "game/gameplay/aim/ZoomControl.h"
#include "game/gameplay/allies/AllyAnimation.h"
#include "game/gameplay/allies/AllyControl.h"
#include "game/gameplay/allies/VehicleBehaviour.h"
#include "game/gameplay/allies/VehicleController.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/characters/AnimationController.h"
#include "game/gameplay/camera/ActionPresets.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/camera/AsSniperManager.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/damage/DeadReplace.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/gameplay/effects/FxParticleSystem.h"
#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/effects/TargetIndicatorView.h"
#include "game/gameplay/effects/VisionController.h"
#include "game/gameplay/enemies/AIManager.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyBullet.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "game/gameplay/enemies/EnemyUIController.h"
#include "game/gameplay/kit/AnimationClone.h"
#include "game/gameplay/kit/AsRagdollReplace.h"
#include "game/gameplay/kit/AsRotation.h"
#include "game/gameplay/kit/AsSoundOnHit.h"
#include "game/gameplay/kit/CameraClone.h"
#include "game/gameplay/kit/FadeCamera.h"
#include "game/gameplay/kit/FollowThePath.h"
#include "game/gameplay/kit/MuzzleFlash.h"
#include "game/gameplay/kit/REmitter.h"
#include "game/gameplay/kit/RagdollForce.h"
#include "game/gameplay/kit/SetRenderQueue.h"
#include "game/gameplay/kit/ShellDrop.h"
#include "game/gameplay/kit/SmoothFollowTarget.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/GenerateLevelList.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"
#include "game/gameplay/tutorial/TutorialManager.h"
#include "game/gameplay/zones/ExplosionMulti.h"
#include "game/gameplay/zones/ExplosionObjects.h"
#include "game/gameplay/zones/FallingObstacles.h"
#include "game/gameplay/zones/ExplosionMine.h"
#include "game/gameplay/zones/Hit_Barrier.h"
#include "game/gameplay/zones/Hit_Bonus.h"
#include "game/gameplay/zones/Hit_Chest.h"
#include "game/gameplay/zones/Hit_MissShot.h"
#include "game/gameplay/zones/Hit_Polygon.h"
#include "game/gameplay/player/CharacterMotor.h"
#include "game/gameplay/player/CoverBehaviour.h"
#include "game/gameplay/player/EndOfLine.h"
#include "game/gameplay/player/PathController.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/player/WPBehaviour.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/AsEnvironment.h"
#include "game/gameplay/shot/HitZones.h"
#include "game/gameplay/shot/ProjectilePredictor.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "game/gameplay/weapon/GunMecanim.h"
#include "game/gameplay/weapon/GunRecoil.h"
#include "game/gameplay/zones/Hit_DoubleShot.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "platform/engine/LibraryTypes.h"

namespace Gameplay {

// Names below are looked up from inside Gameplay outwards, so global classes such as CrossHair can
// be written without a prefix. A class added to Gameplay under a name already used globally would
// be picked up in its place. Several names are close but have entries of their own:
// ApHitSlowPreset and ApSlowHitPreset, or AP_BulletFollowFix and
// Miscellaneous::Camera::ApBulletFollowFix. Check the qualifier and the word order before you edit
// or remove an entry.
void RegisterTypes() {
  // The callback captures nothing and works through its parameter, so it depends on no local of
  // RegisterTypes and stays valid if it is run after that function has returned. The string names
  // the library as a whole; the groups below are for readers and have no name of their own.
  engine::RegisterLibrary("game_gameplay", [](engine::LibraryTypes& types) {
    // Each Component call returns something the next one can be chained to, so a chain is one
    // statement and its semicolon closes it. The next chain starts again from types and adds to
    // the same set.
    types.Component<Managers::GameManager>()
        .Component<Managers::LevelManager>()
        .Component<LevelBehaviour>()
        .Component<BonusLevel>()
        .Component<Controller::Level>()
        .Component<Miscellaneous::GenerateLevelList>()
        .Component<Managers::TutorialManager>()
        .Component<DistanceGUIManager>()
        .Component<SniperTutorialBehaviour>();
    // The daily countdowns.
    types.Component<Managers::CountDownManager>().Component<CountDownMissionManager>().Component<CountDownPolyManager>();
    types.Component<Managers::CountDownAwardManager>();
    // Damage, death and the waves of enemies.
    types.Component<DamageManager>()
        .Component<Controls::DeadReplace>()
        .Component<EnemyManager>()
        .Component<Controller::EnemyController>()
        .Component<EnemySpawner>()
        .Component<Controller::EnemyUIController>()
        .Component<EnemyAdvanced>()
        .Component<EnemyBullet>()
        .Component<AIManager>()
        .Component<Enemy>()
        .Component<Miscellaneous::FallingObstacles>();
    // The bullet, its hit zones, and the action camera with its presets.
    types.Component<AsBullet>()
        .Component<AsBulletHiter>()
        .Component<Hit_Head>()
        .Component<Hit_Body>()
        .Component<Hit_Box>()
        .Component<Hit_Normal>()
        .Component<Hit_DoubleShot>()
        .Component<AsEnvironment>()
        .Component<AsSniperManager>()
        .Component<AsActionCamera>()
        .Component<AsActionPreset>()
        .Component<ApBulletFollowPreset>()
        .Component<ApFastHit>()
        .Component<ApHitSlowPreset>()
        .Component<ApSlowHitPreset>()
        .Component<ApSlowmotion>()
        .Component<AP_BulletFollowFix>()
        .Component<Miscellaneous::Camera::ApBulletFollowFix>();
    // The player and path classes, then targets, explosions and hit zones. CoverBehaviour and
    // Controller::Cover are entered separately, and so are WPBehaviour and
    // Controller::WPController: an entry names one class and does not stand for a similarly named
    // one.
    types.Component<CharacterMotor>()
        .Component<Controller::PlayerController>()
        .Component<Controller::PathController>()
        .Component<CoverBehaviour>()
        .Component<Controller::Cover>()
        .Component<WPBehaviour>()
        .Component<Controller::WPController>()
        .Component<Controller::EndOfLine>()
        .Component<Miscellaneous::Camera::CameraFollow>()
        .Component<TargetsManager>()
        .Component<Miscellaneous::ExplosionMulti>()
        .Component<Miscellaneous::ExplosionObjects>()
        .Component<Hit_Barrier>()
        .Component<Hit_Chest>()
        .Component<Hit_Bonus>()
        .Component<Hit_Polygon>()
        .Component<Hit_MissShot>()
        .Component<Miscellaneous::ExplosionMine>();
    // Allies and vehicles of the levels.
    types.Component<AllyControl>()
        .Component<AllyAnimation>()
        .Component<Behaviours::VehicleBehaviour>()
        .Component<Controller::VehicleController>();
    // The scope rig's rifle and aiming motor.
    types.Component<Gun>()
        .Component<GunMecanim>()
        .Component<GunHanddle>()
        .Component<Miscellaneous::Gun::GunRecoil>()
        .Component<Miscellaneous::Gun::ProjectilePredictor>()
        .Component<FPSController>()
        .Component<FPSInputController>()
        .Component<ZoomControl>()
        .Component<CrossHair>();
    types.Component<Controller::AnimationController>();
    // Four classes from the effects folder, kept apart from the kit's effect scripts below.
    types.Component<OutlineRen>().Component<VisionController>().Component<FxParticleSystem>().Component<TargetIndicatorView>();
    // The kit's effect scripts, for level templates, muzzle flashes, shells and ragdolls.
    types.Component<AsRotation>()
        .Component<AsRagdollReplace>()
        .Component<AsSoundOnHit>()
        .Component<ShellDrop>()
        .Component<REmitter>()
        .Component<MuzzleFlash>()
        .Component<RagdollForce>()
        .Component<SmoothFollowTarget>()
        .Component<CameraClone>()
        .Component<AnimationClone>()
        .Component<SetRenderQueue>()
        .Component<Miscellaneous::FollowThePath>()
        .Component<Miscellaneous::Camera::FadeCamera>();
    // Messages are registered class by class, in calls separate from the component chains. Each of
    // the eight classes here also has its Component entry above, so a class that takes messages
    // appears in both places. When you rename or remove one, change both.
    engine::RegisterMessages<EnemyAdvanced>();
    engine::RegisterMessages<REmitter>();
    engine::RegisterMessages<CoverBehaviour>();
    // Has its own call next to CoverBehaviour's, just as the two have separate component entries.
    engine::RegisterMessages<Controller::Cover>();
    engine::RegisterMessages<AllyControl>();
    engine::RegisterMessages<Behaviours::VehicleBehaviour>();
    // CrossHair's OnEnabled passes kToggleMessage to engine::CallLater, so the delayed opening and
    // closing of its hint go by message.
    engine::RegisterMessages<CrossHair>();
    engine::RegisterMessages<Miscellaneous::Camera::FadeCamera>();
  });
}

}  // namespace Gameplay
