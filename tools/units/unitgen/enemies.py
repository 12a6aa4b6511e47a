"""The six enemy types, in the enemies' own palette (purples, greens, reds), each with its own
silhouette: a goblin grunt, an ogre brute, a hunched runner, a bomb-carrying kamikaze, a walking
cannon and a floating wisp.

Enemies animate at 1.5 × their clips' speed (the game sets it on their first frame), so the clips
here are written 1.5 × longer than they play.
"""
import math

from . import motions, sounds
from .clips import Clip, enemy_controller
from .humanoid import Humanoid, box_collider, capsule_collider, humanoid_ragdoll, ragdoll, sphere_collider
from .parts import LAYER_LIVING_UNITS, Part, RestPose, box, capsule, cone, cylinder, look, rbox, sphere
from .units import agent, living_capsule, shadow, unit_path, write_clips

P = unit_path
Z0 = (0, 0, 0)
PLAYBACK = 1.5  # the animator speed every enemy runs at


def ears(rig, m, material, length=0.3, lift=0.0, droop=-10):
    cx, cy, cz = rig.head_center
    r = rig.d["head_r"]
    return Part("Ears", look=look(m(material),
                cone(0.1, length, at=(cx - r * 0.98 - length * 0.35, cy + lift, cz - 0.02), rot=(0, 0, 90 + droop),
                     scale=(1, 1, 0.5), seg=10),
                cone(0.1, length, at=(cx + r * 0.98 + length * 0.35, cy + lift, cz - 0.02), rot=(0, 0, -90 - droop),
                     scale=(1, 1, 0.5), seg=10)))


def tusks(rig, m, size=0.09):
    cx, cy, cz = rig.head_center
    r = rig.d["head_r"]
    return Part("Tusks", look=look(m("Bone"),
                cone(size * 0.45, size * 1.6, at=(cx - r * 0.3, cy - r * 0.42, cz + r * 0.86), rot=(-15, 0, 8), seg=6),
                cone(size * 0.45, size * 1.6, at=(cx + r * 0.3, cy - r * 0.42, cz + r * 0.86), rot=(-15, 0, -8), seg=6)))


def club(m):
    w = Part("Weapon", rot=(40, 0, 0))
    w.add(Part("Shaft", look=look(m("WoodDark"), cylinder(0.045, 0.6, at=(0, 0.15, 0), seg=8),
                                  sphere(0.14, at=(0, 0.5, 0), scale=(1, 1.3, 1), seg=12, rings=8))))
    w.add(Part("Spikes", look=look(m("Bone"), *[cone(0.035, 0.12, at=(0.13 * math.cos(a), 0.52, 0.13 * math.sin(a)),
                                                     rot=(math.degrees(math.sin(a)) * 1.5, 0, -math.degrees(math.cos(a)) * 1.5),
                                                     seg=5) for a in (0.3, 1.9, 3.5, 5.1)])))
    return w


def swipe_attacks(p, hit, reach=1.0, weapon_arm="ArmR"):
    """Three melee blows of a humanoid enemy (clip times at 1.5 × speed): an overhead smash, a side
    swing and a lunging jab, with the hit `hit` seconds into each."""
    other = "ArmL" if weapon_arm == "ArmR" else "ArmR"
    s = 1 if weapon_arm == "ArmR" else -1
    a0 = (Clip(hit + 0.6)
          .rot(p("Body/" + weapon_arm), [(0, Z0), (hit - 0.18, (-165, 0, s * 10)), (hit - 0.08, (-158, 0, s * 10)),
                                         (hit, (-30, 0, s * 5)), (hit + 0.2, (-40, 0, 0)), (hit + 0.6, Z0)])
          .rot(p("Body/" + other), [(0, Z0), (hit - 0.15, (-30, 0, -s * 20)), (hit + 0.6, Z0)])
          .rot(p("Body"), [(0, Z0), (hit - 0.15, (-12, s * 10, 0)), (hit, (22, 0, 0)), (hit + 0.6, Z0)])
          .pos(p(""), [(0, Z0), (hit, (0, 0, 0.15 * reach)), (hit + 0.6, Z0)])
          .rot(p("Body/%s/Weapon" % weapon_arm), [(0, Z0), (hit - 0.08, Z0), (hit, (100, 0, 0)), (hit + 0.2, (90, 0, 0)), (hit + 0.6, Z0)])
          .event(hit, "DealDamages"))
    a1 = (Clip(hit + 0.55)
          .rot(p("Body/" + weapon_arm), [(0, Z0), (hit - 0.15, (-80, 0, s * 75)), (hit, (-85, 0, -s * 35)),
                                         (hit + 0.2, (-70, 0, -s * 40)), (hit + 0.55, Z0)])
          .rot(p("Body"), [(0, Z0), (hit - 0.12, (0, s * 40, 0)), (hit + 0.02, (6, -s * 35, 0)), (hit + 0.55, Z0)])
          .rot(p("Body/%s/Weapon" % weapon_arm), [(0, Z0), (hit - 0.15, (140, 0, 0)), (hit + 0.2, (135, 0, 0)), (hit + 0.55, Z0)])
          .event(hit, "DealDamages"))
    a2 = (Clip(hit + 0.5)
          .rot(p("Body"), [(0, Z0), (hit - 0.2, (-15, 0, 0)), (hit, (32, 0, 0)), (hit + 0.2, (25, 0, 0)), (hit + 0.5, Z0)])
          .rot(p("Body/ArmL"), [(0, Z0), (hit - 0.2, (30, 0, -20)), (hit, (-90, 0, -10)), (hit + 0.5, Z0)])
          .rot(p("Body/ArmR"), [(0, Z0), (hit - 0.2, (30, 0, 20)), (hit, (-90, 0, 10)), (hit + 0.5, Z0)])
          .rot(p("LegL"), [(0, Z0), (hit, (-30, 0, 0)), (hit + 0.5, Z0)])
          .pos(p(""), [(0, Z0), (hit - 0.2, (0, 0, -0.1)), (hit, (0, 0.05, 0.3 * reach)), (hit + 0.5, Z0)])
          .rot(p("Body/%s/Weapon" % weapon_arm), [(0, Z0), (hit - 0.2, Z0), (hit, (140, 0, 0)), (hit + 0.5, Z0)])
          .event(hit, "DealDamages"))
    return {"Attack0": a0, "Attack1": a1, "Attack2": a2}


def deaths(p, rig, scale=1.0):
    d = rig.d
    tw, th, td = d["torso"]
    lift = max(td / 2, d["head_r"] * 0.8)
    return {"Die%d" % k: motions.fall(p, k, 1.2 * scale, lift, side_lift=tw / 2 + 0.05) for k in range(3)}


# --------------------------------------------------------------------------------------------
# Humanoid enemies


def grunt(m):
    rig = Humanoid(m, {"hip": 0.36, "torso": (0.58, 0.5, 0.44), "head_r": 0.37, "arm_r": 0.11, "leg_r": 0.13,
                       "glints": False, "eye_r": 0.075, "eye_spread": 0.38},
                   {"skin": "GoblinGreen", "torso": "EnemyPurple", "legs": "EnemyPurpleDeep", "feet": "LeatherDark",
                    "eyes": "EnemyEye"})
    rig.attach("Body/Head", ears(rig, m, "GoblinGreen", 0.34))
    rig.attach("Body/Head", tusks(rig, m))
    rig.attach("Body/Head", Part("Helmet", look=look(m("IronDark"),
               sphere(rig.d["head_r"] * 1.08, at=(0, rig.head_center[1] + 0.09, -0.02), scale=(1, 0.78, 1), seg=16, rings=8),
               cone(0.05, 0.2, at=(0, rig.head_center[1] + rig.d["head_r"] * 0.8, 0), seg=6))))
    tw, th, td = rig.d["torso"]
    rig.attach("Body", Part("Belt", look=look(m("LeatherDark"), rbox((tw * 1.04, 0.09, td * 1.05), 0.04, at=(0, 0.1, 0)))))
    rig.attach("Body/ArmR", club(m)).pos = rig.hand_pos()
    return rig


def brute(m):
    rig = Humanoid(m, {"hip": 0.6, "leg_r": 0.22, "leg_x": 0.27, "torso": (1.12, 0.86, 0.82), "torso_round": 0.32,
                       "head_r": 0.4, "arm_r": 0.2, "arm_len": 0.72, "hand_r": 0.27, "foot": (0.36, 0.18, 0.46),
                       "glints": False, "eye_r": 0.07, "eye_spread": 0.3, "eye_drop": 0.0},
                   {"skin": "OgreMaroon", "torso": "OgreMaroon", "legs": "OgreMaroonDeep", "feet": "OgreMaroonDeep",
                    "eyes": "EnemyEye"})
    cx, cy, cz = rig.head_center
    r = rig.d["head_r"]
    rig.part("Body/Head").pos = (0, rig.torso_top - 0.12, 0.12)
    rig.attach("Body/Head", Part("Horns", look=look(m("Bone"),
               cone(0.11, 0.42, at=(cx - r * 0.75, cy + r * 0.75, cz - 0.05), rot=(0, 0, 35), seg=10),
               cone(0.11, 0.42, at=(cx + r * 0.75, cy + r * 0.75, cz - 0.05), rot=(0, 0, -35), seg=10))))
    rig.attach("Body/Head", tusks(rig, m, 0.13))
    rig.attach("Body/Head", Part("Brow", look=look(m("OgreMaroonDeep"),
               rbox((r * 1.5, 0.1, 0.12), 0.04, at=(cx, cy + r * 0.28, cz + r * 0.86)))))
    tw, th, td = rig.d["torso"]
    rig.attach("Body", Part("Loincloth", look=look(m("EnemyPurpleDeep"),
               rbox((tw * 1.03, 0.26, td * 1.03), 0.08, at=(0, 0.1, 0)), rbox((0.36, 0.4, 0.06), 0.03, at=(0, -0.1, td / 2)))))
    rig.attach("Body", Part("Belly", look=look(m("OgreMaroonDeep"), sphere(0.34, at=(0, th * 0.38, td * 0.32),
                                                                           scale=(1.2, 1, 0.6)))))
    pad = rig.attach("Body/ArmL", Part("ShoulderPad", look=look(m("IronDark"), sphere(0.3, at=(-0.03, 0.04, 0),
                                                                                    scale=(1.1, 0.75, 1.1)))))
    pad.add(Part("Spikes", look=look(m("Bone"), cone(0.06, 0.22, at=(-0.12, 0.24, 0), rot=(0, 0, 25), seg=6),
                                     cone(0.06, 0.22, at=(-0.02, 0.27, 0.12), rot=(20, 0, 10), seg=6),
                                     cone(0.06, 0.22, at=(-0.02, 0.27, -0.12), rot=(-20, 0, 10), seg=6))))
    for arm in ("ArmL", "ArmR"):
        rig.attach("Body/" + arm, Part("Bracer", look=look(m("IronDark"), cylinder(0.23, 0.18, at=(0, -0.55, 0), seg=14))))
    return rig


def runner(m):
    rig = Humanoid(m, {"hip": 0.46, "leg_r": 0.1, "leg_x": 0.13, "torso": (0.48, 0.5, 0.38), "head_r": 0.31,
                       "arm_r": 0.08, "arm_len": 0.55, "hand_r": 0.1, "foot": (0.17, 0.1, 0.34), "glints": False,
                       "eye_r": 0.07, "eye_spread": 0.42, "nose": False},
                   {"skin": "AcidGreen", "torso": "EnemyRed", "legs": "EnemyPurpleDeep", "feet": "AcidGreen",
                    "eyes": "EnemyEye"})
    cx, cy, cz = rig.head_center
    r = rig.d["head_r"]
    rig.attach("Body/Head", ears(rig, m, "AcidGreen", 0.4, lift=0.08, droop=-35))
    rig.attach("Body/Head", Part("Snout", look=look(m("AcidGreen"), sphere(r * 0.5, at=(cx, cy - r * 0.3, cz + r * 0.72),
                                                                          scale=(1.1, 0.7, 1.0)))))
    band = rig.attach("Body/Head", Part("Bandana", look=look(m("EnemyRed"),
                      cylinder(r * 1.03, 0.1, at=(cx, cy + r * 0.42, cz), rot=(-8, 0, 0), seg=18))))
    band.add(Part("Tails", look=look(m("EnemyRed"), rbox((0.07, 0.36, 0.03), 0.015, at=(-0.05, cy + 0.1, -r * 1.05),
                                                         rot=(40, 0, -10)),
                                     rbox((0.07, 0.3, 0.03), 0.015, at=(0.05, cy + 0.12, -r * 1.05), rot=(45, 0, 12)))))
    tw, th, td = rig.d["torso"]
    rig.attach("Body", Part("Fins", look=look(m("EnemyRed"),
               *[cone(0.07, 0.22, at=(0, th * f, -td / 2 - 0.03), rot=(-70, 0, 0), scale=(0.4, 1, 1), seg=6)
                 for f in (0.3, 0.55, 0.8)])))
    for arm, hand, s in (("ArmL", "HandL", -1), ("ArmR", "HandR", 1)):
        rig.attach("Body/%s/%s" % (arm, hand), Part("Claws", look=look(m("Bone"),
                   *[cone(0.03, 0.16, at=(dx, -0.1, 0.05), rot=(180, 0, 0), seg=5) for dx in (-0.05, 0, 0.05)])))
    return rig


def kamikaze(m):
    rig = Humanoid(m, {"hip": 0.32, "torso": (0.5, 0.44, 0.4), "head_r": 0.34, "arm_r": 0.095, "arm_len": 0.5,
                       "leg_r": 0.11, "leg_x": 0.13, "glints": False, "eye_r": 0.07},
                   {"skin": "GoblinGreenDeep", "torso": "EnemyPlum", "legs": "EnemyPurpleDeep", "feet": "LeatherDark",
                    "eyes": "EnemyEye"})
    cx, cy, cz = rig.head_center
    r = rig.d["head_r"]
    rig.attach("Body/Head", ears(rig, m, "GoblinGreenDeep", 0.28))
    rig.attach("Body/Head", Part("Goggles", look=look(m("IronDark"),
               cylinder(0.1, 0.08, at=(cx - 0.13, cy + r * 0.45, cz + r * 0.82), rot=(75, 0, 0), seg=12),
               cylinder(0.1, 0.08, at=(cx + 0.13, cy + r * 0.45, cz + r * 0.82), rot=(75, 0, 0), seg=12),
               cylinder(r * 1.02, 0.06, at=(cx, cy + r * 0.42, cz), rot=(-10, 0, 0), seg=18))))
    tw, th, td = rig.d["torso"]
    bomb_y = th + 2 * r * 0.9 + 0.22  # resting on its head, held there by both hands
    bomb = rig.attach("Body", Part("Bomb", pos=(0, bomb_y, 0.05), look=look(m("BombBlack"), sphere(0.42, seg=20, rings=12))))
    bomb.add(Part("Stripe", look=look(m("EnemyRed"), cylinder(0.425, 0.09, rot=(0, 0, 20), seg=20))))
    bomb.add(Part("Cap", pos=(0.1, 0.38, 0), rot=(0, 0, -15), look=look(m("IronDark"), cylinder(0.1, 0.12, seg=10))))
    fuse = bomb.add(Part("Fuse", pos=(0.14, 0.5, 0), rot=(0, 0, -30), look=look(m("Rope"), cylinder(0.022, 0.2, at=(0, 0.08, 0), seg=6))))
    spark = fuse.add(Part("Spark", pos=(0, 0.19, 0), look=look(m("FuseSpark"), sphere(0.06, seg=8, rings=5))))
    spark.comps.append({"type": "ParticleSystem", "duration": 0.5, "looping": True, "emissionRate": 24,
                        "startLifetime": [0.2, 0.35], "startSpeed": [0.8, 1.6], "startSize": [0.1, 0.16],
                        "startColor": "#ffe066", "startColorAlt": "#ff7a1a", "gravity": 0.4, "shape": "sphere",
                        "shapeRadius": 0.03, "sizeOverLife": [1, 0.2], "colorOverLifeEnd": "#ff4a0000",
                        "startRotation": [0, 360], "rotationSpeed": 300, "material": m("FxStar"), "maxParticles": 32})
    return rig


# --------------------------------------------------------------------------------------------
# Machine and floater


class Rig:
    """A rig of its own (not humanoid): the Model part and the numbers clips need."""

    def __init__(self, model, d):
        self.model = model
        self.d = d

    def part(self, path):
        return self.model.find(path)


def machine(m):
    """A walking cannon: a chassis on two stomping legs, a turret with a long barrel and a glowing eye."""
    hip = 0.72
    model = Part("Model")
    body = model.add(Part("Body", pos=(0, hip, 0), look=look(m("MechPurple"), rbox((0.95, 0.6, 0.82), 0.16, at=(0, 0.3, 0)))))
    body.add(Part("Panels", look=look(m("MechPanel"), rbox((0.08, 0.36, 0.56), 0.03, at=(-0.49, 0.3, 0)),
                                      rbox((0.08, 0.36, 0.56), 0.03, at=(0.49, 0.3, 0)),
                                      rbox((0.6, 0.08, 0.5), 0.03, at=(0, 0.61, -0.05)))))
    body.add(Part("Lights", look=look(m("MechGlow"), sphere(0.05, at=(-0.3, 0.45, 0.42), seg=8, rings=5),
                                      sphere(0.05, at=(0.3, 0.45, 0.42), seg=8, rings=5))))
    head = body.add(Part("Head", pos=(0, 0.62, 0), look=look(m("MechPanel"), sphere(0.34, at=(0, 0.12, 0), scale=(1, 0.8, 1)))))
    head.add(Part("Eye", look=look(m("MechGlow"), rbox((0.34, 0.09, 0.08), 0.04, at=(0, 0.16, 0.29)))))
    head.add(Part("Antenna", look=look(m("IronDark"), cylinder(0.018, 0.36, at=(0.18, 0.42, -0.1), seg=6)),
                  children=[Part("Tip", pos=(0.18, 0.61, -0.1), look=look(m("MechGlow"), sphere(0.045, seg=8, rings=5)))]))
    cannon = head.add(Part("Cannon", pos=(0, 0.1, 0.3)))
    cannon.add(Part("Barrel", look=look(m("IronDark"), cylinder(0.1, 0.7, at=(0, 0, 0.3), rot=(90, 0, 0), seg=14),
                                        cylinder(0.14, 0.12, at=(0, 0, 0.66), rot=(90, 0, 0), seg=14))))
    for side, name in ((-1, "ArmL"), (1, "ArmR")):
        pod = body.add(Part(name, pos=(side * 0.56, 0.36, 0)))
        pod.add(Part("Pod", look=look(m("MechPanel"), rbox((0.22, 0.3, 0.46), 0.08, at=(side * 0.08, -0.05, 0.05)))))
        pod.add(Part("Vents", look=look(m("IronDark"), cylinder(0.05, 0.08, at=(side * 0.08, 0.03, 0.3), rot=(90, 0, 0), seg=8),
                                        cylinder(0.05, 0.08, at=(side * 0.08, -0.12, 0.3), rot=(90, 0, 0), seg=8))))
    for side, name in ((-1, "LegL"), (1, "LegR")):
        leg = model.add(Part(name, pos=(side * 0.3, hip, 0)))
        leg.add(Part("Strut", look=look(m("IronDark"), cylinder(0.09, hip, at=(0, -hip / 2, 0), seg=10),
                                        sphere(0.14, seg=12, rings=8))))
        leg.add(Part("Foot", pos=(0, -hip + 0.08, 0.05), look=look(m("MechPurple"), rbox((0.34, 0.16, 0.5), 0.06))))
    model.comps.append(shadow(0.75, 0.45))
    return Rig(model, {"hip": hip})


def floater(m):
    """A wisp floating a metre up: a glowing violet body with one big eye, stubby arms, a wavy tail."""
    height = 1.0
    model = Part("Model")
    float_part = model.add(Part("Float", pos=(0, height, 0)))
    body = float_part.add(Part("Body", look=look(m("GhostViolet"), sphere(0.5, at=(0, 0.35, 0), scale=(1, 1.08, 1), seg=22,
                                                                          rings=14))))
    body.add(Part("Horns", look=look(m("GhostVioletDeep"), cone(0.09, 0.28, at=(-0.22, 0.86, -0.02), rot=(0, 0, 25), seg=8),
                                     cone(0.09, 0.28, at=(0.22, 0.86, -0.02), rot=(0, 0, -25), seg=8))))
    body.add(Part("EyeL", pos=(0, 0.42, 0.42), look=look(m("GhostEye"), sphere(0.17, scale=(1, 1.1, 0.5), seg=16, rings=10)),
                  children=[Part("Pupil", pos=(0, 0, 0.07), look=look(m("EyeDark"), sphere(0.08, scale=(0.8, 1.2, 0.5))))]))
    body.add(Part("Mouth", look=look(m("GhostVioletDeep"), rbox((0.26, 0.06, 0.05), 0.025, at=(0, 0.17, 0.47), rot=(10, 0, 0)))))
    tail = body.add(Part("Tail", pos=(0, 0.05, -0.05)))
    tail.add(Part("Wisp", look=look(m("GhostVioletDeep"), cone(0.34, 0.75, at=(0, -0.3, -0.05), rot=(195, 0, 0), seg=14))))
    for side, name in ((-1, "ArmL"), (1, "ArmR")):
        arm = body.add(Part(name, pos=(side * 0.47, 0.32, 0.02)))
        arm.add(Part("Stub", look=look(m("GhostViolet"), capsule(0.1, 0.38, at=(0, -0.14, 0), seg=10))))
        arm.add(Part("Hand", pos=(0, -0.3, 0), look=look(m("GhostVioletDeep"), sphere(0.12, seg=10, rings=6))))
    return Rig(model, {"height": height})


# --------------------------------------------------------------------------------------------
# Clips per type


def humanoid_set(rig, walk_len=0.93, stride=30, hit=0.6, reach=1.0, hunch=0.0, arms_up=None, attacks=None, **walk):
    clips = {"Idle": motions.idle(P, 2.4 * PLAYBACK, hunch=hunch, arms_up=arms_up),
             "Walk": motions.walk(P, walk_len, stride=stride, lean=6 + hunch, arms_up=arms_up, **walk)}
    clips.update(attacks or swipe_attacks(P, hit, reach))
    clips.update(deaths(P, rig))
    return clips


def kamikaze_attacks():
    """Slams the bomb down on the victim; the hit blows it up (the game explodes and kills it)."""
    out = {}
    for k, (hit, lunge) in enumerate(((0.6, 0.35), (0.5, 0.25), (0.7, 0.45))):
        out["Attack%d" % k] = (Clip(hit + 0.5)
                               .rot(P("Body"), [(0, Z0), (hit - 0.25, (-18, 0, 0)), (hit, (38, 0, 0)), (hit + 0.5, (38, 0, 0))])
                               .rot(P("Body/ArmL"), [(0, (-170, 0, -22)), (hit - 0.25, (-175, 0, -22)), (hit, (-110, 0, -15)),
                                                     (hit + 0.5, (-110, 0, -15))])
                               .rot(P("Body/ArmR"), [(0, (-170, 0, 22)), (hit - 0.25, (-175, 0, 22)), (hit, (-110, 0, 15)),
                                                     (hit + 0.5, (-110, 0, 15))])
                               .pos(P(""), [(0, Z0), (hit - 0.25, (0, 0.25, -0.1)), (hit, (0, 0, lunge)), (hit + 0.5, (0, 0, lunge))])
                               .event(hit, "DealDamages"))
    return out


def brute_attacks():
    a0 = (Clip(1.5)
          .rot(P("Body/ArmL"), [(0, Z0), (0.6, (-170, 0, 25)), (0.68, (-165, 0, 25)), (0.8, (-40, 0, 15)), (1.05, (-45, 0, 10)),
                                (1.5, Z0)])
          .rot(P("Body/ArmR"), [(0, Z0), (0.6, (-170, 0, -25)), (0.68, (-165, 0, -25)), (0.8, (-40, 0, -15)),
                                (1.05, (-45, 0, -10)), (1.5, Z0)])
          .rot(P("Body"), [(0, Z0), (0.6, (-15, 0, 0)), (0.81, (30, 0, 0)), (1.1, (24, 0, 0)), (1.5, Z0)])
          .pos(P(""), [(0, Z0), (0.6, (0, 0.08, 0)), (0.8, (0, -0.08, 0.1)), (1.5, Z0)])
          .event(0.8, "DealDamages").event(0.8, "UseParticleOnGround", 1).event(0.8, "CamShake"))
    a1 = (Clip(1.2)
          .rot(P("Body/ArmR"), [(0, Z0), (0.48, (-70, 0, 85)), (0.56, (-72, 0, 82)), (0.66, (-92, 0, -25)), (0.85, (-80, 0, -30)),
                                (1.2, Z0)])
          .rot(P("Body"), [(0, Z0), (0.5, (0, 40, 0)), (0.68, (10, -35, 0)), (1.2, Z0)])
          .rot(P("Body/ArmL"), [(0, Z0), (0.5, (-40, 0, -30)), (0.68, (20, 0, -15)), (1.2, Z0)])
          .event(0.66, "DealDamages").event(0.66, "CamShakeLight"))
    a2 = (Clip(1.3)
          .rot(P("LegR"), [(0, Z0), (0.55, (-55, 0, 8)), (0.62, (-58, 0, 8)), (0.72, (0, 0, 0)), (1.3, Z0)])
          .rot(P("Body"), [(0, Z0), (0.55, (-12, 0, -8)), (0.73, (14, 0, 4)), (1.3, Z0)])
          .rot(P("Body/ArmL"), [(0, Z0), (0.55, (-20, 0, -50)), (0.73, (0, 0, -20)), (1.3, Z0)])
          .rot(P("Body/ArmR"), [(0, Z0), (0.55, (-20, 0, 50)), (0.73, (0, 0, 20)), (1.3, Z0)])
          .pos(P(""), [(0, Z0), (0.55, (0, 0.12, 0)), (0.72, (0, -0.05, 0)), (1.3, Z0)])
          .event(0.72, "DealDamages").event(0.72, "UseParticleOnGround", 1).event(0.72, "CamShake"))
    return {"Attack0": a0, "Attack1": a1, "Attack2": a2}


def runner_attacks():
    hunch = (20, 0, 0)
    out = {}
    for k, (arm, hit) in enumerate((("ArmR", 0.45), ("ArmL", 0.42), (None, 0.5))):
        c = Clip(hit + 0.45)
        c.rot(P("Body"), [(0, hunch), (hit - 0.15, (8, 0, 0)), (hit, (35, 0, 0)), (hit + 0.45, hunch)])
        if arm is None:
            for a, s in (("ArmL", -1), ("ArmR", 1)):
                c.rot(P("Body/" + a), [(0, Z0), (hit - 0.15, (-150, 0, s * 25)), (hit, (-60, 0, s * 5)), (hit + 0.45, Z0)])
            c.pos(P(""), [(0, Z0), (hit - 0.15, (0, 0.2, 0)), (hit, (0, 0, 0.35)), (hit + 0.45, Z0)])
        else:
            s = 1 if arm == "ArmR" else -1
            c.rot(P("Body/" + arm), [(0, Z0), (hit - 0.15, (-120, 0, s * 60)), (hit, (-60, 0, -s * 30)), (hit + 0.45, Z0)])
            c.rot(P("Body/Head"), [(0, Z0), (hit, (0, -s * 20, 0)), (hit + 0.45, Z0)])
            c.pos(P(""), [(0, Z0), (hit, (0, 0, 0.2)), (hit + 0.45, Z0)])
        c.event(hit, "DealDamages")
        out["Attack%d" % k] = c
    return out


def machine_clips(rig):
    hip = rig.d["hip"]
    walk = Clip(1.2, loop=True)
    walk.rot(P("LegL"), [(t, (v, 0, 0)) for t, v in ((0, 24), (0.6, -24), (1.2, 24))])
    walk.rot(P("LegR"), [(t, (v, 0, 0)) for t, v in ((0, -24), (0.6, 24), (1.2, -24))])
    walk.pos(P(""), [(0, Z0), (0.15, (0, -0.04, 0)), (0.3, (0, 0.05, 0)), (0.6, Z0), (0.75, (0, -0.04, 0)), (0.9, (0, 0.05, 0)),
                     (1.2, Z0)])
    walk.rot(P("Body"), [(0, (4, 0, -4)), (0.6, (4, 0, 4)), (1.2, (4, 0, -4))])
    walk.rot(P("Body/Head"), [(0, (0, -8, 0)), (0.6, (0, 8, 0)), (1.2, (0, -8, 0))])
    idle = Clip(3.0, loop=True)
    idle.rot(P("Body/Head"), [(0, Z0), (0.8, (0, 30, 0)), (1.6, (0, 30, 0)), (2.3, (0, -25, 0)), (3.0, Z0)])
    idle.pos(P("Body"), [(0, Z0), (1.5, (0, -0.03, 0)), (3.0, Z0)])
    idle.rot(P("Body/Head/Antenna"), [(0, Z0), (0.5, (0, 0, 8)), (1.0, (0, 0, -6)), (1.5, Z0), (3.0, Z0)])
    clips = {"Idle": idle, "Walk": walk}
    for k, (hit, shots) in enumerate(((0.55, 1), (0.5, 2), (0.85, 1))):
        c = Clip(hit + 0.7)
        recoil = [(0, Z0), (hit - 0.05, Z0), (hit + 0.04, (0, 0, -0.2)), (hit + 0.3, Z0)]
        flashes = [hit]
        if shots == 2:
            recoil = [(0, Z0), (hit - 0.05, Z0), (hit + 0.04, (0, 0, -0.2)), (hit + 0.16, Z0), (hit + 0.22, (0, 0, -0.2)),
                      (hit + 0.4, Z0)]
            flashes.append(hit + 0.2)
        recoil.append((hit + 0.7, Z0))
        c.pos(P("Body/Head/Cannon"), recoil)
        if k == 2:  # charged shot: crouch and glare before firing
            c.pos(P("Body"), [(0, Z0), (hit - 0.1, (0, -0.12, 0)), (hit + 0.1, (0, 0.03, 0)), (hit + 0.7, Z0)])
            c.scale(P("Body/Head/Eye"), [(0, (1, 1, 1)), (hit - 0.1, (1.2, 1.8, 1.2)), (hit + 0.1, (1, 1, 1)), (hit + 0.7, (1, 1, 1))])
        c.rot(P("Body"), [(0, Z0), (hit, (-2, 0, 0)), (hit + 0.08, (-9, 0, 0)), (hit + 0.5, Z0), (hit + 0.7, Z0)])
        for f in flashes:
            c.event(f, "UseParticleForward", 1)
        c.event(hit, "DealDamages")
        clips["Attack%d" % k] = c
    # Unused in play (a machine explodes instead), kept so every enemy answers the same parameters.
    for k, tip in enumerate(((0, 0, 90), (90, 0, 0), (0, 0, -90))):
        c = Clip(1.2)
        c.rot(P("LegL"), [(0, Z0), (0.4, (-30, 0, 0)), (1.2, (-30, 0, 0))])
        c.rot(P("LegR"), [(0, Z0), (0.4, (20, 0, 0)), (1.2, (20, 0, 0))])
        c.rot(P(""), [(0, Z0), (0.3, tuple(v * 0.1 for v in tip)), (0.8, tip), (1.2, tip)])
        c.pos(P(""), [(0, Z0), (0.8, (0, 0.45, 0)), (1.2, (0, 0.45, 0))])
        clips["Die%d" % k] = c
    return clips


def floater_clips(rig):
    idle = Clip(2.4, loop=True)
    idle.rot(P("Float/Body/ArmL"), [(0, (0, 0, -20)), (1.2, (-20, 0, -35)), (2.4, (0, 0, -20))])
    idle.rot(P("Float/Body/ArmR"), [(0, (0, 0, 20)), (1.2, (-20, 0, 35)), (2.4, (0, 0, 20))])
    idle.rot(P("Float/Body/Tail"), [(0, (8, 0, -10)), (1.2, (8, 0, 10)), (2.4, (8, 0, -10))])
    idle.scale(P("Float/Body"), [(0, (1, 1, 1)), (1.2, (1.04, 0.97, 1.04)), (2.4, (1, 1, 1))])
    walk = Clip(1.2, loop=True)
    walk.rot(P("Float/Body"), [(0, (14, 0, -5)), (0.6, (16, 0, 5)), (1.2, (14, 0, -5))])
    walk.rot(P("Float/Body/ArmL"), [(0, (30, 0, -25)), (0.6, (-20, 0, -40)), (1.2, (30, 0, -25))])
    walk.rot(P("Float/Body/ArmR"), [(0, (-20, 0, 40)), (0.6, (30, 0, 25)), (1.2, (-20, 0, 40))])
    walk.rot(P("Float/Body/Tail"), [(0, (25, 0, -15)), (0.6, (25, 0, 15)), (1.2, (25, 0, -15))])
    clips = {"Idle": idle, "Walk": walk}
    for k, (hit, style) in enumerate(((0.6, "both"), (0.5, "left"), (0.8, "spin"))):
        c = Clip(hit + 0.6)
        if style == "spin":
            c.rot(P("Float/Body"), [(0, Z0), (hit - 0.4, (-15, -20, 0)), (hit - 0.05, (-10, 340, 0)), (hit, (18, 360, 0)),
                                    (hit + 0.6, (0, 360, 0))])
        else:
            c.rot(P("Float/Body"), [(0, Z0), (hit - 0.2, (-18, 0, 0)), (hit, (20, 0, 0)), (hit + 0.6, Z0)])
        for arm, s in (("ArmL", -1), ("ArmR", 1)):
            if style == "left" and arm == "ArmR":
                continue
            c.rot(P("Float/Body/" + arm), [(0, Z0), (hit - 0.2, (-150, 0, s * 30)), (hit, (-95, 0, s * 5)), (hit + 0.6, Z0)])
        c.scale(P("Float/Body/EyeL"), [(0, (1, 1, 1)), (hit - 0.15, (1.3, 1.3, 1.3)), (hit + 0.15, (1, 1, 1)), (hit + 0.6, (1, 1, 1))])
        c.event(hit, "UseParticleForward", 1).event(hit, "DealDamages")
        clips["Attack%d" % k] = c
    # Sinks to the ground and rolls over; the body is a metre up, so the whole figure tips from the feet.
    for k, (rz, rx) in enumerate(((88, 0), (-88, 0), (0, 88))):
        c = Clip(1.3)
        c.rot(P(""), [(0, Z0), (0.3, (rx * 0.15, 0, rz * 0.15)), (0.9, (rx, 0, rz)), (1.0, (rx * 0.92, 0, rz * 0.92)),
                      (1.1, (rx, 0, rz)), (1.3, (rx, 0, rz))])
        c.pos(P(""), [(0, Z0), (0.3, (0, 0.15, 0)), (0.9, (0, 0.42, 0)), (1.3, (0, 0.42, 0))])
        c.rot(P("Float/Body/Tail"), [(0, Z0), (0.9, (60, 0, 0)), (1.3, (60, 0, 0))])
        c.scale(P("Float/Body/EyeL"), [(0, (1, 1, 1)), (0.9, (1, 0.25, 1)), (1.3, (1, 0.2, 1))])
        clips["Die%d" % k] = c
    return clips


# --------------------------------------------------------------------------------------------
# Types and stats


ENEMIES = [
    dict(name="Grunt", build=grunt, hp=12.0, force=2.0, force_up=0.3, range=1.8, attack_cd=2.0, speed=2.6,
         money=(50, 75), exp=5, fx_hit=["Fx/EnemyHit", "Fx/EnemyHitGreen"], ground=["Fx/Dust", "Fx/Slam"],
         clips=lambda rig: humanoid_set(rig, hit=0.6)),
    dict(name="Brute", build=brute, hp=60.0, force=4.5, force_up=0.6, range=2.6, attack_cd=3.0, speed=1.7,
         money=(120, 160), exp=15, fx_hit=["Fx/EnemyHit", "Fx/HitImpact"], ground=["Fx/Dust", "Fx/Slam"],
         capsule=(0.72, 2.5), shadow=1.05,
         clips=lambda rig: humanoid_set(rig, walk_len=1.5, stride=24, bob=0.1, roll=6, attacks=brute_attacks())),
    dict(name="Runner", build=runner, hp=6.0, force=1.5, force_up=0.3, range=1.6, attack_cd=1.4, speed=4.2,
         money=(40, 60), exp=4, fx_hit=["Fx/EnemyHitGreen"], ground=["Fx/Dust", "Fx/Slam"], focus=True,
         clips=lambda rig: humanoid_set(rig, walk_len=0.72, stride=44, arm_swing=50, bob=0.1, hunch=20,
                                        attacks=runner_attacks())),
    dict(name="Kamikaze", build=kamikaze, hp=4.0, force=6.0, force_up=0.8, range=1.4, attack_cd=2.0, speed=3.6,
         money=(50, 70), exp=6, fx_hit=["Fx/EnemyHit"], ground=["Fx/Dust", "Fx/Slam"], kamikaze=True,
         clips=lambda rig: humanoid_set(rig, walk_len=0.75, stride=36, bob=0.09, arms_up=-170, attacks=kamikaze_attacks())),
    dict(name="Machine", build=machine, hp=30.0, force=2.5, force_up=0.4, range=7.0, attack_cd=2.5, speed=1.8,
         money=(100, 140), exp=12, fx_hit=["Fx/EnemyHit", "Fx/HitImpact"], ground=["Fx/Dust", "Fx/MuzzleFlash"],
         machine=True, capsule=(0.6, 1.9), clips=machine_clips),
    dict(name="Floater", build=floater, hp=14.0, force=2.0, force_up=0.3, range=4.5, attack_cd=2.2, speed=2.2,
         money=(70, 95), exp=8, fx_hit=["Fx/EnemyHitGreen", "Fx/EnemyHit"], ground=["Fx/Dust", "Fx/MagicZap"],
         floats=True, capsule=(0.55, 2.0), clips=floater_clips),
]


def build_enemy(out, m, kind):
    name = kind["name"]
    rig = kind["build"](m)
    root = Part(name, layer=LAYER_LIVING_UNITS)
    root.add(rig.model)
    radius, height = kind.get("capsule", (0.45, 1.8))
    if isinstance(rig, Humanoid):
        humanoid_ragdoll(rig)
    elif kind.get("floats"):
        ragdoll(rig.model, {
            "Float/Body": (sphere_collider(0.5, (0, 0.35, 0)), 4.0),
            "Float/Body/ArmL": (capsule_collider(0.1, 0.4, (0, -0.14, 0)), 1.0),
            "Float/Body/ArmR": (capsule_collider(0.1, 0.4, (0, -0.14, 0)), 1.0),
        })
    rest = RestPose(root)
    folder = "Animations/Enemies/" + name
    paths = write_clips(out, folder, rest, kind["clips"](rig))
    controller = out.json(folder + "/Controller", enemy_controller(paths))
    enemy = {
        "type": "Enemy",
        "isEnemy": True,
        "maxHPbase": kind["hp"],
        "speed": kind["speed"],
        "moneyValueMin": kind["money"][0],
        "moneyValueMax": kind["money"][1],
        "expValue": kind["exp"],
        "force": kind["force"],
        "addedForcePerLevel": kind["force_up"],
        "range": kind["range"],
        "attackCD": kind["attack_cd"],
        "fxHit": kind["fx_hit"],
    }
    enemy.update(sounds.enemy_fields(name))
    if kind.get("focus"):
        enemy["focusPlayerOnly"] = True
        enemy["isSpeed"] = True
    if kind.get("kamikaze"):
        enemy["isKamikaze"] = True
        enemy["explosionVFX"] = "Fx/Explosion"
    if kind.get("machine"):
        enemy["isMachine"] = True
        enemy["visual"] = "./Model"
        enemy["explosionVFX"] = "Fx/Explosion"
    comps = [
        enemy,
        agent(kind["speed"], radius=radius, height=height, acceleration=14.0),
        {"type": "NavMeshObstacle", "radius": radius, "height": height, "center": [0, height / 2, 0]},
        {"type": "Animator", "controller": controller, "speed": PLAYBACK},
        living_capsule(radius, height),
        {"type": "AnimationEvent", "particles": kind["ground"]},
    ]
    if not kind.get("machine"):
        comps.append(shadow(kind.get("shadow", 0.62)))
        comps.append({"type": "Ragdoll"})
    if kind.get("floats"):
        comps.append({"type": "LevitationAnimation", "visual": "./Model/Float", "levitationAmplitude": 0.28,
                      "levitationSpeedRun": 0.9})
    root.comps = comps
    out.json("Enemies/" + name, root.node())
    return rig


def build_all(out, m):
    return {kind["name"]: build_enemy(out, m, kind) for kind in ENEMIES}
