#!/usr/bin/env python3
"""Writes the campaign as data: the level objects, the shared gameplay objects, the level lists
and the input script that plays the first level.

    tools/levels/generate_levels.py                 writes into content/
    tools/levels/generate_levels.py --content DIR   writes into DIR (a copy of content/)
    tools/levels/generate_levels.py --check         compares with content/, writes nothing

Every level is a straight lane along +z: the player's path starts at the world's origin (where the
rig stands), one cover a wave; each wave group stands ahead and the rig faces it from its cover.
The numbers of a level (waves, enemies, hit points, extras) come from LEVELS below. Run it after
changing this file and commit what it wrote; a test checks that content/ is what it writes.
"""

import argparse
import json
import math
import os
import sys

ENEMY_LAYER = 3            # the aiming layer: hit zones of enemies
QUERY_IGNORED_LAYER = 2    # what rays pass through: triggers in the line of fire, the bullets
EYE_HEIGHT = 1.5           # the scope above the rig's feet at a cover
SCREEN = (1080, 1920)      # the phone's screen in pixels
AIM_DEGREES_PER_PIXEL = 1.5  # the scope's sensitivity (15) x the pointer axis (0.1 a pixel)
BODY_CENTRE = 1.0          # the enemy's body zone above its feet
NAV_HEIGHT = 0.2           # where an agent stands above the ground on the navigation surface
MISS_PIXELS = 10           # a shot this far (15 degrees) to the side of its enemy meets nobody
COVER_STEP = 12            # metres between covers

# The campaign, easiest first. Each wave is a list of enemies (x across, z ahead of the wave's
# cover); "armoured" enemies wear a helmet and a vest that the first hit knocks off.
LEVELS = [
    # name, vision, hp, waves, extras
    ("Level_1", 0, 60, [[(0, 40)], [(-4, 38), (4, 42)]], {}),
    ("Level_2", 0, 60, [[(-3, 40), (3, 44)], [(-5, 40), (0, 46), (5, 42)]], {}),
    ("Level_3", 0, 80, [[(-4, 42), (4, 42)], [(-6, 44), (0, 48)], [(-3, 45), (3, 45), (7, 50)]], {"barrels": [(2, 36)]}),
    ("Level_4", 0, 80, [[(-4, 44), (5, 46)], [(-6, 46), (0, 50), (6, 48)], [(-2, 50), (2, 52)]],
     {"armoured": 1, "barrels": [(-3, 38)]}),
    ("Level_5", 1, 90, [[(-5, 45), (0, 48), (5, 45)], [(-6, 50), (6, 50)], [(-3, 52), (0, 55), (3, 52)]],
     {"armoured": 1}),
    ("Level_6", 0, 90, [[(-6, 46), (0, 50), (6, 46)], [(-4, 52), (4, 52)], [(-7, 54), (-2, 56), (2, 56), (7, 54)]],
     {"armoured": 2, "barrels": [(0, 40), (5, 44)]}),
    ("Level_7", 0, 100, [[(-5, 48), (5, 48)], [(-6, 52), (0, 54), (6, 52)], [(-4, 56), (4, 56)],
                         [(-8, 58), (-3, 60), (3, 60), (8, 58)]], {"armoured": 2, "mines": [(1, 42)]}),
    ("Level_8", 1, 100, [[(-6, 50), (0, 52), (6, 50)], [(-5, 54), (5, 54)], [(-7, 56), (0, 60), (7, 56)],
                         [(-4, 60), (4, 62)]], {"armoured": 3, "barrels": [(-2, 44)]}),
    ("Level_9", 0, 110, [[(-6, 50), (6, 50)], [(-7, 54), (0, 56), (7, 54)], [(-5, 58), (5, 58)],
                         [(-8, 60), (-3, 62), (3, 62), (8, 60)]], {"armoured": 3, "mines": [(-3, 46)], "barrels": [(4, 48)]}),
    ("Level_10", 0, 120, [[(-7, 52), (0, 54), (7, 52)], [(-6, 56), (6, 56)], [(-8, 58), (-2, 60), (2, 60), (8, 58)],
                          [(-5, 62), (5, 62)], [(-7, 64), (0, 66), (7, 64)]], {"armoured": 4, "barrels": [(0, 46), (-6, 50)]}),
    ("Level_11", 2, 130, [[(-7, 54), (0, 56), (7, 54)], [(-8, 58), (-3, 60), (3, 60), (8, 58)], [(-6, 62), (6, 62)],
                          [(-7, 64), (0, 66), (7, 64)], [(-4, 68), (4, 68)]], {"armoured": 4, "mines": [(2, 50)]}),
    ("Level_12", 1, 150, [[(-8, 56), (-3, 58), (3, 58), (8, 56)], [(-7, 60), (0, 62), (7, 60)],
                          [(-8, 64), (-3, 66), (3, 66), (8, 64)], [(-6, 68), (6, 68)],
                          [(-8, 70), (-4, 72), (0, 74), (4, 72), (8, 70)]],
     {"armoured": 5, "barrels": [(-4, 50), (4, 52)], "mines": [(0, 56)]}),
]
TUTORIAL = ("Tutorial_Level", 0, 40, [[(0, 30)], [(-3, 32), (3, 32)]], {})
BONUS = ("Bonus_Level", 0, 60, [[(-6, 40), (-2, 42), (2, 42), (6, 40)], [(-4, 46), (0, 48), (4, 46)]],
         {"bonus": True, "barrels": [(-3, 36), (3, 36)]})

# The level lists: the main list (once, in order), its "B" order with the tutorial level in front,
# and the loop list cycled after the main list.
MAIN_LIST = ["Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Level_6", "Bonus_Level", "Level_7",
             "Level_8", "Level_9", "Level_10", "Level_11", "Level_12"]
B_LIST = ["Tutorial_Level"] + MAIN_LIST
LOOP_LIST = ["Level_4", "Level_5", "Level_6", "Level_7", "Level_8", "Level_9", "Level_10", "Level_11", "Level_12"]


def transform(position=None, rotation=None, scale=None):
    made = {}
    if position is not None:
        made["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        made["rotation"] = rotation
    if scale is not None:
        made["scale"] = scale
    return made


def obj(name, components=None, children=None, position=None, layer=None, tag=None, active=None, scale=None, **more):
    made = {"name": name}
    if tag:
        made["tag"] = tag
    if layer is not None:
        made["layer"] = layer
    if active is not None:
        made["active"] = active
    if position is not None or scale is not None:
        made["transform"] = transform(position, scale=scale)
    if components:
        made["components"] = components
    if children:
        made["children"] = children
    made.update(more)
    return made


def comp(type_name, **fields):
    made = {"type": type_name}
    if fields:
        made["fields"] = fields
    return made


def box(size, center=None, trigger=False):
    fields = {"size": size}
    if center:
        fields["center"] = center
    if trigger:
        fields["isTrigger"] = True
    return comp("BoxShape", **fields)


# ---- shared objects ----

def animator_controller(default, states, parameters=(), transitions=()):
    return {
        "type": "AnimatorController",
        "defaultState": default,
        "parameters": list(parameters),
        "states": [{"name": s, "length": 1, "loop": True} for s in states],
        "transitions": list(transitions),
    }


ENEMY_STATES = ["Run", "Alert", "Walk", "Arrive", "Stand", "Shoot", "EnemyLookAround", "RifleIdle", "EnemyIdle", "Dead"]


def enemy_animations():
    return animator_controller(
        "EnemyIdle", ENEMY_STATES,
        parameters=[{"name": "State", "kind": "Int"}, {"name": "Dead", "kind": "Trigger"}],
        transitions=[{"to": "Dead", "conditions": [{"parameter": "Dead", "mode": "If"}]}])


def rig_animations():
    return animator_controller("Stop", ["Stop", "Run", "StopCrawlCover", "Crouch"])


def rifle_animations():
    made = animator_controller("Idle", ["Idle"], parameters=[{"name": t, "kind": "Trigger"} for t in ("Shoot", "Bolt", "Reload")])
    for name, length in (("Shoot", 0.1), ("Bolt", 0.3), ("Reload", 1)):
        made["states"].append({"name": name, "length": length, "loop": False})
        made["transitions"].append({"to": name, "conditions": [{"parameter": name, "mode": "If"}]})
        made["transitions"].append({"from": name, "to": "Idle", "hasExitTime": True})
    return made


def enemy_prefab(name, armoured):
    """An enemy: its damage, brain and animator on the root, a hit zone on every part."""
    root = name
    zones = [
        obj("Body", [box([0.6, 1.0, 0.4]), comp("Hit_Body", damageManage=root + ":DamageManager", Suffix=0)],
            position=[0, BODY_CENTRE, 0], layer=ENEMY_LAYER),
        obj("Head", [box([0.3, 0.3, 0.3]), comp("Hit_Head", damageManage=root + ":DamageManager", Suffix=1)],
            position=[0, 1.75, 0], layer=ENEMY_LAYER),
    ]
    for side, x in (("Left", -0.45), ("Right", 0.45)):
        zones.append(obj(side + "Arm", [box([0.2, 0.8, 0.2]), comp("Hit_Body", damageManage=root + ":DamageManager",
                                                                    DamageMult=0.5, Suffix=2)],
                         position=[x, 1.1, 0], layer=ENEMY_LAYER))
        zones.append(obj(side + "Leg", [box([0.25, 0.5, 0.25]), comp("Hit_Body", damageManage=root + ":DamageManager",
                                                                      DamageMult=0.5, Suffix=3)],
                         position=[x / 2, 0.25, 0], layer=ENEMY_LAYER))
    if armoured:
        zones[1]["children"] = [obj("Helmet", [box([0.34, 0.12, 0.34]), comp("PhysicsBody", isKinematic=True)],
                                    position=[0, 0.18, 0])]
        zones[1]["components"][1]["fields"].update(bossHitState=True, helmet=root + "/Head/Helmet")
        zones[0]["children"] = [obj("Vest", [box([0.64, 0.6, 0.44]), comp("PhysicsBody", isKinematic=True)])]
        zones[0]["components"][1]["fields"].update(bossHitState=True, body=[root + "/Body/Vest"])
    brain = comp("EnemyAdvanced",
                 animString=["Run", "Alert", "Walk", "Arrive", "Stand"],
                 animString2=["Run", "Shoot", "Walk", "Arrive", "Stand"],
                 MuzzlePoint=root + "/Muzzle", shootRateRandom=[2.5, 4.0], ShootForce=60, ShootSpread=2,
                 TargetTag=["Player"], DetectDistance=200, IsArmorEnemy=armoured)
    return {"objects": [obj(root, [
        comp("DamageManager", hp=100),
        comp("Animator", controller="Animations/Enemy"),
        comp("SoundSource", spatialBlend=1),
        brain,
    ], zones + [obj("Muzzle", position=[0.25, 1.4, 0.6])])]}


def gameplay_prefab():
    """The player's side of the play, in the game scene: the rig on its path, the scope with the
    rifle, the follow and action cameras, the enemies' target finder and the pools."""
    rig = obj("Player", [
        comp("NavigationAgent", speed=6, acceleration=20, stoppingDistance=0.05, radius=0.4, height=1.8),
        comp("PhysicsBody", isKinematic=True, usesGravity=False),
        comp("CapsuleShape", center=[0, 0.7, 0], radius=0.4, height=1.4),  # below the scope: shots start clear of it
        comp("WaypointMover"),
        comp("Animator", controller="Animations/PlayerRig"),
        comp("AnimationController", animAll="Gameplay/Player:Animator"),
        comp("SoundSource", loop=True),
        comp("DamageManager", hp=100, IsPlayer=True),
        comp("PlayerController", TpsCam="Gameplay/TpsCam", tpsCharacter="Gameplay/Player/Body",
             fpsModObject="Gameplay/Player/Scope", enemyBullet="Gameplay/Templates/EnemyBullet"),
    ], [
        obj("Body", position=[0, 0, 0]),
        obj("Scope", [
            comp("FPSController", FPSmain="Gameplay/Player/Scope", FPSCamera="Gameplay/Player/Scope/ScopeCamera:Camera"),
            comp("GunHanddle", FPScamera="Gameplay/Player/Scope/ScopeCamera:Camera"),
            comp("FPSInputController"),
            comp("SoundSource"),
        ], [
            obj("ScopeCamera", [comp("Camera", fieldOfView=27), comp("SoundListener")]),
            obj("Rifle", [
                comp("Animator", controller="Animations/Rifle"),
                comp("SoundSource"),
                comp("GunMecanim", Bullets="Prefabs/PlayerBullet", shotPoint="Gameplay/Player/Scope/Rifle/Muzzle",
                     NormalCamera="Gameplay/Player/Scope/ScopeCamera:Camera", LifeTimeBullet=5, InfinityAmmo=False,
                     AmmoPack=0, audiosource="Gameplay/Player/Scope/Rifle:SoundSource"),
            ], [obj("Muzzle")]),
        ], position=[0, EYE_HEIGHT, 0], tag="Untagged", active=False),
    ], tag="Player")
    follow = obj("TpsCam", [
        comp("Camera", fieldOfView=60),
        comp("CameraFollow", Target="Gameplay/Player", Offset=[-1, 0, 0.2]),
    ], position=[-1, 2.5, -4])
    presets = [obj(p, [comp(p)]) for p in ("ApBulletFollowPreset", "ApHitSlowPreset", "ApSlowHitPreset", "ApSlowmotion")]
    action = obj("ActionCam", [
        {"type": "Camera", "enabled": False, "fields": {"fieldOfView": 40}},
        {"type": "SoundListener", "enabled": False},
        comp("AsActionCamera", RandomIndex=False,
             ActionPresets=["Gameplay/ActionCam/" + p["name"] + ":" + p["name"] for p in presets]),
    ], presets, position=[0, 5, -10])
    templates = obj("Templates", children=[
        obj("EnemyBullet", [comp("PhysicsBody", usesGravity=False), comp("EnemyBullet")]),
    ], active=False)
    finder = obj("Targets", [comp("AIManager"), comp("ObjectPool", _pool=[{"Template": "Gameplay/Templates/EnemyBullet", "Size": 8}])])
    return {"objects": [obj("Gameplay", children=[rig, follow, action, finder, templates])]}


def player_bullet():
    return {"objects": [obj("Bullet", [comp("PhysicsBody", usesGravity=False),
                                       comp("AsBullet", IgnoreTag=["Player"])], layer=QUERY_IGNORED_LAYER)]}


# ---- levels ----

def cover_template(level, name):
    return obj(name, [
        box([2.4, 1.0, 0.4], center=[0, 0.5, 0]),
        comp("Cover", coverOffset=[0, 0, 1.2], stopAnim="Stop", runAnim="Run", isControl=True, smoothTime=0.5,
             fpsCamAlignPos=[0, EYE_HEIGHT, 0],
             eventCover={"calls": [{"target": "%s/Covers/%s" % (level, name), "message": "CoverInitiate"}]}),
    ])


def level_object(spec, index):
    name, vision, hp, waves, extras = spec
    root = name
    covers = len(waves)
    length = COVER_STEP * covers + 90
    children = [
        obj("WeaponSkin", tag="PlayerWeaponSkin"),
        obj("ArmorSkin", tag="PlayerArmorSkin"),
        # The static geometry: the ground, a wall on each side and buildings behind the enemies.
        obj("Ground", [box([40, 1, length])], position=[0, -0.5, length / 2 - 10]),
        obj("WallLeft", [box([1, 4, length])], position=[-20.5, 2, length / 2 - 10]),
        obj("WallRight", [box([1, 4, length])], position=[20.5, 2, length / 2 - 10]),
    ]
    far = COVER_STEP * (covers - 1)
    for b, x in enumerate((-12, 0, 12)):
        children.append(obj("Building%d" % (b + 1), [box([6, 8, 6])], position=[x, 4, far + 80]))
    # The player's path: one waypoint a wave, the first at the origin where the rig stands.
    waypoints = [obj("Waypoint %d" % i, position=[0, 0, COVER_STEP * i]) for i in range(covers)]
    templates = [cover_template(root, "Cover %d" % i) for i in range(max(covers - 1, 1))]
    children.append(obj("Path", [
        comp("WaypointPath", waypoints=["%s/Path/Waypoint %d" % (root, i) for i in range(covers)]),
        comp("WPController", CoverTemplateList=["%s/Covers/Cover %d" % (root, i) for i in range(len(templates))],
             dummyCoverTemplate=root + "/Covers/Dummy cover"),
    ], waypoints))
    children.append(obj("Covers", children=templates + [cover_template(root, "Dummy cover")]))
    # Past the path's end: a rig that walks on loses the level. On the layer that shots and
    # look-aheads pass through, as it stands between the rig and the enemies.
    children.append(obj("EndOfLine", [box([8, 3, 2], trigger=True), comp("EndOfLine")],
                        position=[0, 1.5, COVER_STEP * (covers - 1) + 8], layer=QUERY_IGNORED_LAYER))
    # The waves: a group a cover, each enemy from a spawner of its own at its spot, with walk and
    # flee points for the later levels.
    armoured = extras.get("armoured", 0)
    groups = []
    enemy_count = 0
    for w, wave in enumerate(waves):
        cover_z = COVER_STEP * w
        group_z = cover_z + sum(z for _, z in wave) / len(wave)
        spawners = []
        for e, (x, z) in enumerate(wave):
            template = "Rifleman"
            if armoured and enemy_count % 4 == 3 and armoured > 0:
                template = "ArmouredRifleman"
                armoured -= 1
            enemy_count += 1
            spawners.append(obj("Spawner %d" % (e + 1), [
                comp("EnemySpawner", Objectman=["%s/Templates/%s" % (root, template)], MaxObject=1, PlayerEnter=False,
                     spawnPointDivideScale=2, spawnerParent="%s/Enemies/Wave %d" % (root, w + 1)),
            ], position=[x, 1, cover_z + z - group_z]))
        groups.append(obj("Wave %d" % (w + 1), children=spawners, position=[0, 0, group_z]))
    children.append(obj("Enemies", [comp("EnemyController", enemyPosList=["%s/Enemies/%s" % (root, g["name"]) for g in groups])],
                        groups, active=False, **{}))
    children.append(obj("Templates", children=[
        {"instance": "Prefabs/Enemies/Rifleman", "overrides": {":DamageManager": {"hp": hp}}},
        {"instance": "Prefabs/Enemies/ArmouredRifleman", "overrides": {":DamageManager": {"hp": hp}}},
    ], active=False))
    for b, (x, z) in enumerate(extras.get("barrels", [])):
        children.append(obj("Barrel %d" % (b + 1), [
            comp("DamageManager", hp=10),
        ], [obj("Drum", [box([0.6, 1.0, 0.6]), comp("ExplosionObjects", radius=6, explosionPower=800)],
                position=[0, 0.5, 0], layer=ENEMY_LAYER)], position=[x, 0, z]))
    for m, (x, z) in enumerate(extras.get("mines", [])):
        children.append(obj("Mine %d" % (m + 1), [box([0.5, 0.2, 0.5], center=[0, 0.1, 0])], position=[x, 0, z],
                            layer=ENEMY_LAYER))
    behaviour = comp("LevelBehaviour", levelVision=vision, navMeshSurfaces=root + ":NavigationSurface")
    if extras.get("bonus"):
        behaviour = comp("BonusLevel", levelVision=vision, isBonus=True, navMeshSurfaces=root + ":NavigationSurface")
    # The enemy root is made inactive above so that its groups are set before it is created.
    children[[c["name"] for c in children].index("Enemies")]["active"] = True
    return {"objects": [obj(root, [behaviour, comp("NavigationSurface", agentRadius=0.4, agentHeight=1.8)], children)]}


def shooting_range():
    root = "ShootingRange"
    targets = []
    for t in range(6):
        x = -10 + 4 * t
        targets.append(obj("Target %d" % (t + 1), [comp("DamageManager", hp=1)],
                           [obj("Board", [box([1, 1.6, 0.1]), comp("Hit_Body", damageManage="%s/Targets/Target %d:DamageManager" % (root, t + 1))],
                                position=[0, 1.2, 0], layer=ENEMY_LAYER)],
                           position=[x, 0, 30 + 3 * (t % 3)], tag="HitPolygon"))
    children = [
        obj("WeaponSkin", tag="PlayerWeaponSkin"),
        obj("ArmorSkin", tag="PlayerArmorSkin"),
        obj("Ground", [box([30, 1, 60])], position=[0, -0.5, 20]),
        obj("Path", [comp("WaypointPath", waypoints=[root + "/Path/Waypoint 0"]),
                     comp("WPController", dummyCoverTemplate=root + "/Covers/Dummy cover")],
            [obj("Waypoint 0", position=[0, 0, 0])]),
        obj("Covers", children=[cover_template(root, "Dummy cover")]),
        obj("Targets", children=targets),
    ]
    return {"objects": [obj(root, [comp("LevelBehaviour", navMeshSurfaces=root + ":NavigationSurface"),
                                   comp("NavigationSurface", agentRadius=0.4, agentHeight=1.8)], children)]}


# ---- the input script of the first level ----

def aim_pixels(cover_z, facing, target):
    """The scope's turn, in pixels of the finger's movement (across, up), from the way a rig at
    the cover at `cover_z` faces (towards the point `facing`) onto the body of the enemy standing
    at `target`."""
    eye = (0.0, NAV_HEIGHT + EYE_HEIGHT, cover_z)
    facing_yaw = math.degrees(math.atan2(facing[0] - eye[0], facing[1] - eye[2]))
    dx, dy, dz = target[0] - eye[0], BODY_CENTRE - eye[1], target[1] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz)) - facing_yaw
    pitch = math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return yaw / AIM_DEGREES_PER_PIXEL, pitch / AIM_DEGREES_PER_PIXEL


# Where the finger rests for a shot: the middle of the screen, clear of the top bar and the edges.
PRESS_AT = (540, 800)
FIRST_SHOT = 6.0        # seconds: the level is in and the rig at its first cover
SCOPE_UP = 0.5          # from the press to the aim's move: the scope is up by then
AIM_HOLD = 1.0          # from the move to the release: the scope has turned onto the target
SHOT_TO_SHOT = 6.0      # from a release to the next press: the bullet, the kill and the rig's wait
WAVE_TO_WAVE = 12.0     # from the last shot of a wave to the next press: the run to the next cover
MISSED_SHOT_TO_SHOT = 2.5  # from a press to the next when nothing was hit: the rifle's bolt cycle
FIRST_LEVEL_ROUNDS = 31    # the first level's magazine (the scope tutorial's 30) and the chambered round


def shot_lines(at, across, up, label):
    return ["%.2f down %d %d   # %s" % (at, PRESS_AT[0], PRESS_AT[1], label),
            "%.2f move %.3f %.3f" % (at + SCOPE_UP, PRESS_AT[0] + across, PRESS_AT[1] + up),
            "%.2f up" % (at + SCOPE_UP + AIM_HOLD)]


def level_script(spec):
    """Timed touches that shoot every enemy of `spec` once, wave after wave, from its covers. The
    first press at a cover raises the scope facing the wave; it stays up until the wave is down, so
    each later shot of the wave turns it on from where the one before left it."""
    name, vision, hp, waves, extras = spec
    lines = []
    at = FIRST_SHOT
    for w, wave in enumerate(waves):
        cover_z = COVER_STEP * w
        group_z = cover_z + sum(z for _, z in wave) / len(wave)
        aimed = (0.0, 0.0)
        for e, (x, z) in enumerate(wave):
            across, up = aim_pixels(cover_z, (0, group_z), (x, cover_z + z))
            lines += shot_lines(at, across - aimed[0], up - aimed[1], "wave %d, enemy %d" % (w + 1, e + 1))
            aimed = (across, up)
            at += SCOPE_UP + AIM_HOLD + SHOT_TO_SHOT
        at += WAVE_TO_WAVE - SHOT_TO_SHOT
    return lines


def missed_script(shots):
    """`shots` shots from the first cover, the scope turned MISS_PIXELS wide of the wave by the
    first; it stays up (nobody dies), so the others need no turn and follow as fast as the rifle's
    bolt allows."""
    lines = shot_lines(FIRST_SHOT, MISS_PIXELS, 0, "shot 1, wide")
    at = FIRST_SHOT + SCOPE_UP + AIM_HOLD + SHOT_TO_SHOT
    for shot in range(1, shots):
        lines += ["%.2f down %d %d   # shot %d" % (at, PRESS_AT[0], PRESS_AT[1], shot + 1), "%.2f up" % (at + 0.3)]
        at += MISSED_SHOT_TO_SHOT
    return lines


CONSENT_OK = [
    "2.5 down 540 540   # the consent popup's OK",
    "2.55 up",
]


def first_level_script():
    lines = [
        "# Plays the first campaign level on a first run: the consent popup's OK, then a shot at",
        "# every enemy of each wave from its cover. Written by tools/levels/generate_levels.py from",
        "# the level's layout; times are seconds on the engine's clock.",
    ]
    return "\n".join(lines + CONSENT_OK + level_script(LEVELS[0])) + "\n"


def first_level_missed_script():
    lines = [
        "# The first campaign level on a first run, every shot wide of the enemy: the rifle runs dry.",
        "# Written by tools/levels/generate_levels.py; times are seconds on the engine's clock.",
    ]
    return "\n".join(lines + CONSENT_OK + missed_script(FIRST_LEVEL_ROUNDS + 2)) + "\n"


# ---- lists ----

def list_text(key, names):
    return json.dumps({key: [{"Name": n, "Enabled": True, "Order": i + 1} for i, n in enumerate(names)]},
                      separators=(",", ":"))


def dump(document):
    return json.dumps(document, indent=1) + "\n"


def outputs(content):
    files = {}
    prefabs = os.path.join(content, "Resources", "LevelPrefabs")
    for index, spec in enumerate(LEVELS + [TUTORIAL, BONUS]):
        files[os.path.join(prefabs, spec[0] + ".json")] = dump(level_object(spec, index))
    files[os.path.join(prefabs, "ShootingRange.json")] = dump(shooting_range())
    shared = os.path.join(content, "Resources", "Prefabs")
    files[os.path.join(shared, "Gameplay.json")] = dump(gameplay_prefab())
    files[os.path.join(shared, "PlayerBullet.json")] = dump(player_bullet())
    files[os.path.join(shared, "Enemies", "Rifleman.json")] = dump(enemy_prefab("Rifleman", False))
    files[os.path.join(shared, "Enemies", "ArmouredRifleman.json")] = dump(enemy_prefab("ArmouredRifleman", True))
    animations = os.path.join(content, "Resources", "Animations")
    files[os.path.join(animations, "Enemy.json")] = dump(enemy_animations())
    files[os.path.join(animations, "PlayerRig.json")] = dump(rig_animations())
    files[os.path.join(animations, "Rifle.json")] = dump(rifle_animations())
    files[os.path.join(content, "InputScripts", "FirstLevel.txt")] = first_level_script()
    files[os.path.join(content, "InputScripts", "FirstLevelMissed.txt")] = first_level_missed_script()
    # The remote level lists, as the Firebase remote configuration serves them.
    firebase_path = os.path.join(content, "Vendor", "firebase.json")
    with open(firebase_path, encoding="utf-8") as f:
        firebase = json.load(f)
    values = firebase.setdefault("remoteConfig", {}).setdefault("values", {})
    values["Levels"] = list_text("LevelList", MAIN_LIST)
    values["levelsB"] = list_text("LevelList", B_LIST)
    values["LoopLevels"] = list_text("LoopLevelList", LOOP_LIST)
    files[firebase_path] = json.dumps(firebase, indent=2) + "\n"
    # The built-in lists of the game scene's level manager, for a run without remote values.
    scene_path = os.path.join(content, "Scenes", "Game.json")
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    # The player's side of the play stands in the game scene, before the game manager that starts it.
    if not any(o.get("instance") == "Prefabs/Gameplay" for o in scene["objects"]):
        at = next((i for i, o in enumerate(scene["objects"]) if o.get("name") == "GameManager"), len(scene["objects"]))
        scene["objects"].insert(at, {"instance": "Prefabs/Gameplay"})
    for root in scene["objects"]:
        for component in root.get("components", []):
            if component.get("type") == "LevelManager":
                component.setdefault("fields", {})["levelNameList"] = MAIN_LIST
                component["fields"]["loopedLevelNameList"] = LOOP_LIST
    files[scene_path] = json.dumps(scene, indent=2) + "\n"
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--content", default=os.path.join(root, "content"))
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    files = outputs(arguments.content)
    stale = []
    for path, text in sorted(files.items()):
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if arguments.check:
            stale.append(os.path.relpath(path, arguments.content))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        print("not what tools/levels/generate_levels.py writes (run it): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
