"""The six heroes (and the rich hostage), each told apart by silhouette, palette and prop.

Nicknames are the keys of every hero's stored progress: they never change once shipped.
"""
import math

from . import motions, powers, roster, sounds
from .clips import Clip, hero_controller
from .humanoid import Humanoid
from .parts import LAYER_LIVING_UNITS, Part, RestPose, box, capsule, cone, cylinder, look, rbox, sphere
from .units import agent, bonds, living_capsule, shadow, unit_path, write_clips

P = unit_path
Z0 = (0, 0, 0)


# --------------------------------------------------------------------------------------------
# Props


def helmet_cap(rig, m, material, lift=0.1, squash=0.78, grow=1.08):
    """A dome over the top of the head, leaving the face free."""
    cx, cy, cz = rig.head_center
    r = rig.d["head_r"]
    return look(m(material), sphere(r * grow, at=(cx, cy + lift, cz - 0.02), scale=(1, squash, 1), seg=22, rings=12))


def sword(m):
    w = Part("Weapon", rot=(45, 0, 0))
    w.add(Part("Grip", look=look(m("LeatherDark"), cylinder(0.04, 0.22, seg=10))))
    w.add(Part("Guard", look=look(m("HeroGold"), rbox((0.34, 0.07, 0.1), 0.03, at=(0, 0.13, 0)),
                                  sphere(0.06, at=(0, -0.13, 0), seg=10, rings=6))))
    w.add(Part("Blade", look=look(m("Steel"), box((0.11, 0.72, 0.04), at=(0, 0.53, 0)),
                                  cone(0.078, 0.16, at=(0, 0.97, 0), scale=(1, 1, 0.4), seg=4))))
    return w


def hammer(m):
    w = Part("Weapon", rot=(45, 0, 0))
    w.add(Part("Handle", look=look(m("Wood"), cylinder(0.055, 1.15, at=(0, 0.28, 0), seg=10))))
    w.add(Part("Head", pos=(0, 0.82, 0), look=look(m("SteelDark"), rbox((0.34, 0.34, 0.62), 0.07))))
    w.add(Part("Bands", pos=(0, 0.82, 0), look=look(m("HeroGold"), cylinder(0.2, 0.07, at=(0, 0, 0.24), rot=(90, 0, 0)),
                                                    cylinder(0.2, 0.07, at=(0, 0, -0.24), rot=(90, 0, 0)))))
    return w


def dagger(m, name, tilt):
    w = Part(name, rot=(tilt, 0, 0))
    w.add(Part("Grip", look=look(m("LeatherDark"), cylinder(0.035, 0.16, seg=8))))
    w.add(Part("Guard", look=look(m("HeroGold"), rbox((0.2, 0.05, 0.07), 0.02, at=(0, 0.09, 0)))))
    w.add(Part("Blade", look=look(m("Steel"), box((0.08, 0.34, 0.03), at=(0, 0.28, 0)),
                                  cone(0.057, 0.12, at=(0, 0.51, 0), scale=(1, 1, 0.4), seg=4))))
    return w


def bow(m):
    """Held in the left hand; its limbs lean 37° from the arm so it stands upright when the arm aims."""
    w = Part("Offhand", rot=(53, 0, 0))
    half, bulge = 0.62, 0.24
    pts = []
    for i in range(7):
        y = -half + 2 * half * i / 6
        pts.append((y, bulge * (1 - (y / half) ** 2) - bulge))
    pieces = []
    for (y0, z0), (y1, z1) in zip(pts, pts[1:]):
        length = math.hypot(y1 - y0, z1 - z0)
        angle = math.degrees(math.atan2(z1 - z0, y1 - y0))
        pieces.append(capsule(0.055, length + 0.08, at=(0, (y0 + y1) / 2, (z0 + z1) / 2), rot=(angle, 0, 0), seg=8, rings=2))
    w.add(Part("Limbs", look=look(m("WoodDark"), *pieces)))
    w.add(Part("Grip", look=look(m("AccentCyan"), cylinder(0.05, 0.16, seg=10))))
    w.add(Part("String", pos=(0, 0, -bulge), look=look(m("HeroCream"), cylinder(0.012, 2 * half, seg=6))))
    return w


def staff(m):
    w = Part("Weapon", rot=(8, 0, 0))
    w.add(Part("Shaft", look=look(m("WoodDark"), cylinder(0.045, 1.55, at=(0, 0.36, 0), seg=10))))
    w.add(Part("Prongs", pos=(0, 1.14, 0), look=look(m("HeroGold"),
                                                     *[cone(0.035, 0.22, at=(0.09 * math.cos(a), 0.07, 0.09 * math.sin(a)),
                                                            rot=(0, 0, -18 * math.cos(a)), seg=6)
                                                       for a in (0.5, 2.6, 4.7)],
                                                     cylinder(0.08, 0.06, at=(0, -0.04, 0), seg=12))))
    w.add(Part("Orb", pos=(0, 1.25, 0), look=look(m("ArcaneGlow"), sphere(0.14, seg=16, rings=10))))
    return w


def spear(m):
    w = Part("Weapon")
    w.add(Part("Shaft", look=look(m("Wood"), cylinder(0.04, 1.95, at=(0, 0.42, 0), seg=10))))
    w.add(Part("Collar", look=look(m("HeroGold"), cylinder(0.065, 0.1, at=(0, 1.38, 0), seg=10),
                                   cylinder(0.06, 0.08, at=(0, -0.5, 0), seg=10))))
    w.add(Part("Tip", look=look(m("Steel"), cone(0.085, 0.34, at=(0, 1.58, 0), scale=(1, 1, 0.5), seg=6))))
    return w


def tower_shield(m):
    w = Part("Offhand", pos=(0.0, 0.12, 0.16))
    w.add(Part("Board", look=look(m("HeroBlue"), rbox((0.66, 0.86, 0.09), 0.08))))
    w.add(Part("Rim", look=look(m("HeroGold"), rbox((0.72, 0.08, 0.11), 0.03, at=(0, 0.42, 0)),
                                rbox((0.72, 0.08, 0.11), 0.03, at=(0, -0.42, 0)),
                                rbox((0.08, 0.86, 0.11), 0.03, at=(0.34, 0, 0)),
                                rbox((0.08, 0.86, 0.11), 0.03, at=(-0.34, 0, 0)))))
    w.add(Part("Boss", look=look(m("AccentYellow"), sphere(0.13, at=(0, 0.02, 0.05), scale=(1, 1, 0.6), seg=14, rings=8))))
    return w


# --------------------------------------------------------------------------------------------
# The heroes


def rowan(m):
    """Sword knight: steel helm with a red plume, blue tabard, red cape, sword."""
    rig = Humanoid(m, {"torso": (0.62, 0.56, 0.44)},
                   {"skin": "SkinLight", "torso": "HeroBlue", "arms": "Steel", "hands": "SteelDark",
                    "legs": "HeroNavy", "feet": "SteelDark"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    helm = rig.attach("Body/Head", Part("Helmet", look=helmet_cap(rig, m, "Steel")))
    helm.add(Part("Band", look=look(m("HeroGold"), cylinder(r * 1.07, 0.07, at=(cx, cy + 0.04, cz - 0.02), seg=22))))
    helm.add(Part("Plume", pos=(0, cy + r * 0.95, -0.05), rot=(-25, 0, 0),
                  look=look(m("AccentRed"), capsule(0.12, 0.46, at=(0, 0.1, 0)), sphere(0.15, at=(0, 0.3, -0.05)),
                            sphere(0.12, at=(0, 0.28, -0.2)))))
    tw, th, td = rig.d["torso"]
    rig.attach("Body", Part("Cape", pos=(0, th - 0.04, -td / 2 - 0.02), rot=(10, 0, 0),
                            look=look(m("AccentRed"), rbox((tw * 0.98, 0.82, 0.05), 0.02, at=(0, -0.41, 0)))))
    rig.attach("Body", Part("Belt", look=look(m("HeroGold"), rbox((tw * 1.03, 0.09, td * 1.04), 0.04, at=(0, 0.1, 0)))))
    rig.attach("Body", Part("Crest", look=look(m("HeroGold"), rbox((0.16, 0.16, 0.04), 0.04, at=(0, th * 0.6, td / 2 + 0.01),
                                                                   rot=(0, 0, 45)))))
    for side, arm in ((-1, "ArmL"), (1, "ArmR")):
        rig.attach("Body/" + arm, Part("Pauldron", look=look(m("Steel"), sphere(0.17, at=(side * 0.02, 0.02, 0),
                                                                            scale=(1.15, 0.8, 1.15)))))
    rig.attach("Body/ArmR", sword(m)).pos = rig.hand_pos()
    attacks = {
        # Overhead chop: sword raised behind the head, then brought down with a step in.
        "Attack0": (Clip(0.8)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.26, (-168, 0, 8)), (0.32, (-160, 0, 8)), (0.41, (-28, 0, 4)),
                                          (0.55, (-38, 0, 4)), (0.8, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.28, (-35, 0, -15)), (0.43, (15, 0, -10)), (0.8, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.28, (-12, 14, 0)), (0.43, (20, -6, 0)), (0.62, (10, 0, 0)), (0.8, Z0)])
                    .rot(P("LegL"), [(0, Z0), (0.3, (5, 0, 0)), (0.43, (-22, 0, 0)), (0.8, Z0)])
                    .rot(P("LegR"), [(0, Z0), (0.43, (14, 0, 0)), (0.8, Z0)])
                    .pos(P(""), [(0, Z0), (0.28, (0, 0, -0.06)), (0.43, (0, 0, 0.16)), (0.8, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.32, Z0), (0.41, (83, 0, 0)), (0.55, (70, 0, 0)), (0.8, Z0)])
                    .event(0.41, "DealDamages").event(0.8, "EndAttack")),
        # Horizontal slash from the right across the front.
        "Attack1": (Clip(0.75)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.24, (-80, 0, 75)), (0.3, (-82, 0, 72)), (0.39, (-85, 0, -35)),
                                          (0.52, (-70, 0, -45)), (0.75, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.26, (0, 38, 0)), (0.41, (6, -42, 0)), (0.55, (4, -30, 0)), (0.75, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.26, (-20, 0, -35)), (0.41, (10, 0, -20)), (0.75, Z0)])
                    .rot(P("Body/Head"), [(0, Z0), (0.26, (0, -25, 0)), (0.41, (0, 20, 0)), (0.75, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.24, (135, 0, 0)), (0.52, (130, 0, 0)), (0.75, Z0)])
                    .event(0.39, "DealDamages").event(0.75, "EndAttack")),
        # Lunging thrust: the blade turns level, then drives forward.
        "Attack2": (Clip(0.72)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.24, (-25, 0, 12)), (0.36, (-92, 0, 0)), (0.5, (-88, 0, 0)), (0.72, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.24, (95, 0, 0)), (0.36, (135, 0, 0)), (0.5, (130, 0, 0)),
                                                 (0.72, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.24, (-6, 28, 0)), (0.36, (14, -12, 0)), (0.72, Z0)])
                    .rot(P("LegL"), [(0, Z0), (0.36, (-30, 0, 0)), (0.72, Z0)])
                    .rot(P("LegR"), [(0, Z0), (0.36, (18, 0, 0)), (0.72, Z0)])
                    .pos(P(""), [(0, Z0), (0.24, (0, 0, -0.08)), (0.36, (0, -0.04, 0.3)), (0.5, (0, -0.03, 0.26)), (0.72, Z0)])
                    .event(0.36, "DealDamages").event(0.72, "EndAttack")),
    }
    return rig, attacks


def brock(m):
    """Hammer brute: broad and bare-armed, orange bandana, beard, a huge hammer."""
    rig = Humanoid(m, {"hip": 0.44, "leg_r": 0.16, "leg_x": 0.2, "torso": (0.84, 0.6, 0.56), "torso_round": 0.2,
                       "head_r": 0.34, "arm_r": 0.15, "arm_len": 0.46, "hand_r": 0.165, "foot": (0.28, 0.15, 0.36),
                       "nose": True},
                   {"skin": "SkinTan", "torso": "Leather", "legs": "HeroBlueDeep", "feet": "LeatherDark"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    band = rig.attach("Body/Head", Part("Bandana", look=helmet_cap(rig, m, "AccentOrange", lift=0.08, squash=0.72, grow=1.05)))
    band.add(Part("Knot", pos=(0, cy + 0.08, -r * 0.98), look=look(m("AccentOrange"),
                  sphere(0.08, seg=10, rings=6), capsule(0.045, 0.28, at=(0.07, -0.12, -0.03), rot=(20, 0, 25)),
                  capsule(0.045, 0.24, at=(-0.06, -0.1, -0.03), rot=(25, 0, -30)))))
    rig.attach("Body/Head", Part("Beard", look=look(m("HairBrown"),
               sphere(r * 0.62, at=(cx, cy - r * 0.55, cz + r * 0.5), scale=(1.15, 0.8, 0.75)),
               capsule(0.05, 0.22, at=(cx - 0.1, cy - r * 0.25, cz + r * 0.93), rot=(0, 0, 70)),
               capsule(0.05, 0.22, at=(cx + 0.1, cy - r * 0.25, cz + r * 0.93), rot=(0, 0, -70)))))
    tw, th, td = rig.d["torso"]
    rig.attach("Body", Part("Strap", look=look(m("HeroGoldDeep"), rbox((0.13, th * 1.25, td * 1.05), 0.04,
                                                                       at=(0, th * 0.5, 0), rot=(0, 0, 38)))))
    rig.attach("Body", Part("Belt", look=look(m("LeatherDark"), rbox((tw * 1.04, 0.12, td * 1.05), 0.05, at=(0, 0.1, 0)))))
    rig.attach("Body", Part("Buckle", look=look(m("HeroGold"), rbox((0.18, 0.14, 0.05), 0.03, at=(0, 0.1, td / 2 + 0.03)))))
    for arm in ("ArmL", "ArmR"):
        rig.attach("Body/" + arm, Part("Bracer", look=look(m("HeroGold"), cylinder(0.165, 0.12, at=(0, -0.34, 0), seg=14))))
    rig.attach("Body/ArmR", hammer(m)).pos = rig.hand_pos()
    attacks = {
        # Two-handed overhead slam with a small jump: the ground shakes.
        "Attack0": (Clip(1.3)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.48, (-172, 0, -6)), (0.56, (-168, 0, -6)), (0.66, (-38, 0, -10)),
                                          (0.85, (-45, 0, -8)), (1.3, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.48, (-168, 0, 22)), (0.56, (-164, 0, 22)), (0.66, (-42, 0, 20)),
                                          (0.85, (-48, 0, 18)), (1.3, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.5, (-16, 0, 0)), (0.67, (30, 0, 0)), (0.9, (22, 0, 0)), (1.3, Z0)])
                    .rot(P("LegL"), [(0, Z0), (0.5, (-12, 0, -6)), (0.67, (-30, 0, -8)), (1.0, (-20, 0, -5)), (1.3, Z0)])
                    .rot(P("LegR"), [(0, Z0), (0.5, (-12, 0, 6)), (0.67, (15, 0, 8)), (1.0, (10, 0, 5)), (1.3, Z0)])
                    .pos(P(""), [(0, Z0), (0.4, (0, 0.05, 0)), (0.52, (0, 0.22, 0)), (0.66, (0, -0.06, 0.12)), (0.9, (0, -0.04, 0.1)),
                                 (1.3, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.56, Z0), (0.66, (113, 0, 0)), (0.85, (105, 0, 0)), (1.3, Z0)])
                    .event(0.66, "DealDamages").event(0.66, "UseParticleOnGround", 1).event(0.66, "CamShake")
                    .event(1.3, "EndAttack")),
        # Wide side swing: a full twist of the torso.
        "Attack1": (Clip(1.2)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.45, (-85, 0, 80)), (0.52, (-88, 0, 78)), (0.62, (-88, 0, -40)),
                                          (0.8, (-70, 0, -55)), (1.2, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.45, (-60, 0, 40)), (0.62, (-70, 0, -30)), (1.2, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.48, (-4, 55, 0)), (0.64, (8, -55, 0)), (0.85, (6, -40, 0)), (1.2, Z0)])
                    .rot(P("Body/Head"), [(0, Z0), (0.48, (0, -35, 0)), (0.64, (0, 30, 0)), (1.2, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.45, (135, 0, 0)), (0.8, (130, 0, 0)), (1.2, Z0)])
                    .event(0.62, "DealDamages").event(0.62, "CamShakeLight").event(1.2, "EndAttack")),
        # Uppercut: crouch with the hammer low behind, then swing it up through the enemy.
        "Attack2": (Clip(1.15)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.42, (40, 0, 15)), (0.5, (45, 0, 15)), (0.6, (-150, 0, 5)),
                                          (0.8, (-160, 0, 5)), (1.15, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.42, (-30, 0, -20)), (0.6, (30, 0, -25)), (1.15, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.45, (24, 20, 0)), (0.6, (-14, -8, 0)), (0.85, (-8, 0, 0)), (1.15, Z0)])
                    .rot(P("LegL"), [(0, Z0), (0.45, (-25, 0, 0)), (0.6, (-10, 0, 0)), (1.15, Z0)])
                    .rot(P("LegR"), [(0, Z0), (0.45, (20, 0, 0)), (0.6, (10, 0, 0)), (1.15, Z0)])
                    .pos(P(""), [(0, Z0), (0.45, (0, -0.1, -0.05)), (0.6, (0, 0.15, 0.12)), (0.8, (0, 0.05, 0.08)), (1.15, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.42, (110, 0, 0)), (0.8, (105, 0, 0)), (1.15, Z0)])
                    .event(0.58, "DealDamages").event(0.58, "CamShakeLight").event(1.15, "EndAttack")),
    }
    return rig, attacks


def vex(m):
    """Dual-dagger rogue: slim, hooded, pink mask and scarf, a dagger in each hand."""
    rig = Humanoid(m, {"torso": (0.54, 0.52, 0.38), "torso_round": 0.15, "arm_r": 0.09, "leg_r": 0.115, "leg_x": 0.13,
                       "hand_r": 0.1, "foot": (0.19, 0.12, 0.3)},
                   {"skin": "SkinDeep", "torso": "HeroNavy", "arms": "HeroNavy", "hands": "LeatherDark",
                    "legs": "LeatherDark", "feet": "HeroNavy"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    hood = rig.attach("Body/Head", Part("Hood", look=look(m("HeroNavy"),
                      sphere(r * 1.1, at=(cx, cy + 0.05, cz - 0.07), scale=(1, 0.94, 1)),
                      cone(0.16, 0.36, at=(cx, cy + 0.1, cz - r * 1.05), rot=(-115, 0, 0), seg=10))))
    hood.add(Part("Mask", look=look(m("AccentPink"), cylinder(r * 1.03, 0.16, at=(cx, cy - r * 0.38, cz), seg=22))))
    tw, th, td = rig.d["torso"]
    rig.attach("Body", Part("Scarf", pos=(0, th - 0.02, -td / 2), rot=(35, 0, 0), look=look(m("AccentPink"),
               rbox((0.1, 0.5, 0.04), 0.02, at=(-0.08, -0.22, 0), rot=(0, 0, -8)),
               rbox((0.1, 0.42, 0.04), 0.02, at=(0.08, -0.18, 0), rot=(0, 0, 10)))))
    rig.attach("Body", Part("Sash", look=look(m("AccentPink"), rbox((tw * 1.04, 0.1, td * 1.05), 0.04, at=(0, 0.12, 0)))))
    rig.attach("Body", Part("Straps", look=look(m("HeroGold"), rbox((0.07, th * 1.15, td * 1.04), 0.02, at=(0, th * 0.5, 0),
                                                                     rot=(0, 0, -32)))))
    rig.attach("Body/ArmR", dagger(m, "Weapon", 70)).pos = rig.hand_pos()
    rig.attach("Body/ArmL", dagger(m, "Offhand", 70)).pos = rig.hand_pos()
    attacks = {
        # Double stab: both blades drawn back, then driven in with a hop forward.
        "Attack0": (Clip(0.6)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.17, (35, 0, 10)), (0.27, (-100, 0, -8)), (0.38, (-92, 0, -6)), (0.6, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.17, (35, 0, -10)), (0.27, (-100, 0, 8)), (0.38, (-92, 0, 6)), (0.6, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.17, (-10, 0, 0)), (0.28, (18, 0, 0)), (0.6, Z0)])
                    .rot(P("LegL"), [(0, Z0), (0.28, (-30, 0, 0)), (0.6, Z0)])
                    .rot(P("LegR"), [(0, Z0), (0.28, (20, 0, 0)), (0.6, Z0)])
                    .pos(P(""), [(0, Z0), (0.17, (0, 0, -0.08)), (0.27, (0, 0.08, 0.28)), (0.4, (0, 0, 0.22)), (0.6, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.17, Z0), (0.27, (110, 0, 0)), (0.4, (105, 0, 0)), (0.6, Z0)])
                    .rot(P("Body/ArmL/Offhand"), [(0, Z0), (0.17, Z0), (0.27, (110, 0, 0)), (0.4, (105, 0, 0)), (0.6, Z0)])
                    .event(0.27, "DealDamages").event(0.6, "EndAttack")),
        # Cross slash: arms flung wide, then crossed in front.
        "Attack1": (Clip(0.6)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.18, (-75, 0, 70)), (0.28, (-85, 0, -38)), (0.4, (-80, 0, -40)), (0.6, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.18, (-75, 0, -70)), (0.28, (-85, 0, 38)), (0.4, (-80, 0, 40)), (0.6, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.18, (-8, 0, 0)), (0.29, (14, 0, 0)), (0.6, Z0)])
                    .pos(P(""), [(0, Z0), (0.18, (0, 0.05, 0)), (0.29, (0, 0, 0.18)), (0.6, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.18, (110, 0, 0)), (0.4, (110, 0, 0)), (0.6, Z0)])
                    .rot(P("Body/ArmL/Offhand"), [(0, Z0), (0.18, (110, 0, 0)), (0.4, (110, 0, 0)), (0.6, Z0)])
                    .event(0.28, "DealDamages").event(0.6, "EndAttack")),
        # Spinning slash: a full turn with both blades out.
        "Attack2": (Clip(0.7)
                    .rot(P(""), [(0, Z0), (0.14, (0, -40, 0)), (0.44, (0, 360, 0)), (0.7, (0, 360, 0))])
                    .rot(P("Body/ArmR"), [(0, Z0), (0.14, (-30, 0, 30)), (0.25, (-85, 0, 85)), (0.46, (-85, 0, 80)), (0.7, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.14, (-30, 0, -30)), (0.25, (-85, 0, -85)), (0.46, (-85, 0, -80)), (0.7, Z0)])
                    .pos(P(""), [(0, Z0), (0.2, (0, 0.18, 0)), (0.44, Z0), (0.7, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.25, (110, 0, 0)), (0.46, (110, 0, 0)), (0.7, Z0)])
                    .rot(P("Body/ArmL/Offhand"), [(0, Z0), (0.25, (110, 0, 0)), (0.46, (110, 0, 0)), (0.7, Z0)])
                    .event(0.4, "DealDamages").event(0.7, "EndAttack")),
    }
    return rig, attacks


def wren(m):
    """Archer: gold tunic, feathered cap, quiver on the back, a longbow."""
    rig = Humanoid(m, {"torso": (0.58, 0.54, 0.42)},
                   {"skin": "SkinTan", "torso": "HeroGold", "arms": "HeroCream", "hands": "Leather",
                    "legs": "Leather", "feet": "LeatherDark"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    rig.attach("Body/Head", Part("Hair", look=look(m("HairBrown"), sphere(r * 1.04, at=(cx, cy + 0.02, cz - 0.08),
                                                                         scale=(1, 0.95, 0.95)))))
    cap = rig.attach("Body/Head", Part("Cap", pos=(cx, cy + r * 0.62, cz - 0.02), rot=(-18, 0, 0),
                                       look=look(m("HeroBlueDeep"), cone(r * 0.95, 0.5, at=(0, 0.2, -0.04), scale=(1, 1, 1.15)),
                                                 cylinder(r * 1.02, 0.07, at=(0, -0.04, 0), seg=20))))
    cap.add(Part("Feather", pos=(r * 0.6, 0.05, -0.05), rot=(-40, 0, -25),
                 look=look(m("AccentCyan"), capsule(0.05, 0.5, at=(0, 0.22, 0), scale=(1, 1, 0.45)))))
    tw, th, td = rig.d["torso"]
    quiver = rig.attach("Body", Part("Quiver", pos=(0.05, th * 0.55, -td / 2 - 0.08), rot=(-12, 0, -25),
                                     look=look(m("Leather"), cylinder(0.11, 0.62, seg=12))))
    quiver.add(Part("Arrows", look=look(m("AccentCyan"), *[cone(0.045, 0.14, at=(dx, 0.38, dz), seg=6)
                                                            for dx, dz in ((-0.04, 0.02), (0.04, 0.03), (0, -0.04))])))
    rig.attach("Body", Part("Belt", look=look(m("LeatherDark"), rbox((tw * 1.04, 0.09, td * 1.05), 0.04, at=(0, 0.1, 0)))))
    rig.attach("Body", Part("Collar", look=look(m("AccentCyan"), rbox((tw * 0.7, 0.1, td * 0.9), 0.05, at=(0, th - 0.02, 0)))))
    rig.attach("Body/ArmL", bow(m)).pos = rig.hand_pos()

    def shot(length, raise_at, release, aim=-90, lean=0):
        return (Clip(length)
                .rot(P("Body/ArmL"), [(0, Z0), (raise_at, (aim, 0, 0)), (release + 0.08, (aim + 6, 0, 0)), (length, Z0)])
                .rot(P("Body/ArmR"), [(0, Z0), (raise_at, (aim + 2, 0, -24)), (release - 0.02, (aim + 10, 0, 6)),
                                      (release + 0.07, (-45, 0, 38)), (length, Z0)])
                .rot(P("Body"), [(0, Z0), (raise_at, (lean, -18, 0)), (release, (lean, -22, 0)), (release + 0.08, (lean - 4, -14, 0)),
                                 (length, Z0)])
                .rot(P("Body/Head"), [(0, Z0), (raise_at, (0, 14, 0)), (release + 0.1, (0, 10, 0)), (length, Z0)])
                # The bow leans forward at rest; turned upright in the hand while it aims.
                .rot(P("Body/ArmL/Offhand"), [(0, Z0), (raise_at, (37, 0, 0)), (release + 0.12, (37, 0, 0)), (length, Z0)])
                .rot(P("LegL"), [(0, Z0), (raise_at, (-12, 0, -5)), (length, Z0)])
                .rot(P("LegR"), [(0, Z0), (raise_at, (10, 0, 5)), (length, Z0)])
                .event(release, "UseProjectile").event(length, "EndAttack"))

    attacks = {
        "Attack0": shot(0.9, 0.26, 0.52),          # steady aimed shot
        "Attack1": shot(0.72, 0.2, 0.38),          # quick snap shot
        "Attack2": shot(0.92, 0.3, 0.56, -118, -10),  # high lobbed shot
    }
    return rig, attacks


def ozric(m):
    """Mage: tall starry hat, white beard, long robe, a staff with a glowing orb."""
    rig = Humanoid(m, {"hip": 0.38, "leg_r": 0.12, "torso": (0.6, 0.58, 0.46), "head_r": 0.37},
                   {"skin": "SkinLight", "torso": "HeroBlueDeep", "arms": "HeroBlueDeep", "hands": "SkinLight",
                    "legs": "HeroNavy", "feet": "LeatherDark"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    hat = rig.attach("Body/Head", Part("Hat", pos=(cx, cy + r * 0.55, cz - 0.03), rot=(-12, 0, 6)))
    hat.add(Part("Brim", look=look(m("HeroBlue"), cylinder(r * 1.5, 0.05, seg=24))))
    hat.add(Part("Crown", look=look(m("HeroBlue"), cone(r * 0.98, 0.85, at=(0, 0.43, 0), seg=20),
                                    sphere(0.07, at=(0, 0.86, -0.05), seg=8, rings=6))))
    hat.add(Part("Band", look=look(m("HeroGold"), cylinder(r * 0.97, 0.08, at=(0, 0.06, 0), seg=20))))
    hat.add(Part("Stars", look=look(m("HeroGold"), sphere(0.05, at=(0.16, 0.3, 0.2), seg=8, rings=5),
                                    sphere(0.04, at=(-0.12, 0.48, 0.14), seg=8, rings=5),
                                    sphere(0.035, at=(0.05, 0.62, 0.1), seg=8, rings=5))))
    rig.attach("Body/Head", Part("Beard", look=look(m("Beard"),
               cone(r * 0.62, 0.55, at=(cx, cy - r * 0.95, cz + r * 0.52), rot=(170, 0, 0), seg=14),
               capsule(0.055, 0.26, at=(cx - 0.11, cy - r * 0.2, cz + r * 0.92), rot=(0, 0, 65)),
               capsule(0.055, 0.26, at=(cx + 0.11, cy - r * 0.2, cz + r * 0.92), rot=(0, 0, -65)),
               capsule(0.04, 0.16, at=(cx - 0.13, cy + r * 0.32, cz + r * 0.88), rot=(0, 0, 80)),
               capsule(0.04, 0.16, at=(cx + 0.13, cy + r * 0.32, cz + r * 0.88), rot=(0, 0, -80)))))
    tw, th, td = rig.d["torso"]
    hip = rig.d["hip"]
    rig.attach("Body", Part("Robe", look=look(m("HeroBlueDeep"),
                                              cone(0.47, 0.95, at=(0, 0.475 - hip + 0.05, 0), scale=(1, 1, 0.85), seg=18))))
    rig.attach("Body", Part("Sash", look=look(m("AccentViolet"), rbox((tw * 1.04, 0.1, td * 1.05), 0.04, at=(0, 0.12, 0)))))
    rig.attach("Body", Part("Trim", look=look(m("HeroGold"), rbox((0.1, th * 0.95, 0.04), 0.02, at=(0, th * 0.5, td / 2)))))
    rig.attach("Body/ArmR", staff(m)).pos = rig.hand_pos()
    attacks = {
        # Staff thrust: the orb flares as the bolt leaves it.
        "Attack0": (Clip(1.2)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.42, (-55, 0, 15)), (0.5, (-60, 0, 14)), (0.62, (-100, 0, 4)),
                                          (0.82, (-95, 0, 4)), (1.2, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.42, (-40, 0, -35)), (0.62, (-70, 0, -10)), (1.2, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.45, (-10, 12, 0)), (0.63, (12, -6, 0)), (1.2, Z0)])
                    .rot(P("Body/Head"), [(0, Z0), (0.45, (-8, -8, 0)), (0.63, (5, 0, 0)), (1.2, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.42, (60, 0, 0)), (0.5, (70, 0, 0)), (0.62, (175, 0, 0)),
                                                 (0.82, (170, 0, 0)), (1.2, Z0)])
                    .event(0.62, "UseProjectile").event(0.62, "UseParticleForward", 1).event(1.2, "EndAttack")),
        # Channelled bolt: both arms raised to gather power, then flung forward.
        "Attack1": (Clip(1.4)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.5, (-155, 0, 28)), (0.62, (-160, 0, 24)), (0.76, (-95, 0, 8)),
                                          (0.95, (-90, 0, 8)), (1.4, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.5, (-155, 0, -28)), (0.62, (-160, 0, -24)), (0.76, (-95, 0, -8)),
                                          (0.95, (-90, 0, -8)), (1.4, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.55, (-14, 0, 0)), (0.77, (14, 0, 0)), (1.4, Z0)])
                    .pos(P(""), [(0, Z0), (0.55, (0, 0.12, 0)), (0.77, (0, 0, 0.06)), (1.4, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.5, (147, 0, 0)), (0.62, (150, 0, 0)), (0.76, (167, 0, 0)),
                                                 (0.95, (165, 0, 0)), (1.4, Z0)])
                    .event(0.55, "UseParticleSmallUp", 1)
                    .event(0.76, "UseProjectile").event(0.76, "UseParticleForward", 1).event(1.4, "EndAttack")),
        # Spin cast: a twirl with the staff held high, the bolt released at the end of the turn.
        "Attack2": (Clip(1.3)
                    .rot(P(""), [(0, Z0), (0.2, (0, -30, 0)), (0.6, (0, 360, 0)), (1.3, (0, 360, 0))])
                    .rot(P("Body/ArmR"), [(0, Z0), (0.25, (-150, 0, 20)), (0.62, (-145, 0, 20)), (0.74, (-95, 0, 5)),
                                          (0.95, (-90, 0, 5)), (1.3, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.25, (-20, 0, -70)), (0.62, (-20, 0, -70)), (0.74, (-60, 0, -20)),
                                          (1.3, Z0)])
                    .pos(P(""), [(0, Z0), (0.35, (0, 0.16, 0)), (0.6, Z0), (1.3, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.25, (142, 0, 0)), (0.62, (140, 0, 0)), (0.74, (167, 0, 0)),
                                                 (0.95, (165, 0, 0)), (1.3, Z0)])
                    .event(0.74, "UseProjectile").event(0.74, "UseParticleForward", 1).event(1.3, "EndAttack")),
    }
    return rig, attacks


def tarn(m):
    """Guardian: gold armour and crested helm, a tower shield and a long spear."""
    rig = Humanoid(m, {"torso": (0.7, 0.58, 0.5), "torso_round": 0.18, "head_r": 0.35, "arm_r": 0.12, "leg_r": 0.14,
                       "leg_x": 0.17, "hand_r": 0.125, "foot": (0.24, 0.14, 0.34)},
                   {"skin": "SkinDeep", "torso": "HeroGold", "arms": "Steel", "hands": "SteelDark",
                    "legs": "HeroBlueDeep", "feet": "SteelDark"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    helm = rig.attach("Body/Head", Part("Helmet", look=helmet_cap(rig, m, "HeroGold", lift=0.06, squash=0.85, grow=1.1)))
    helm.add(Part("Cheeks", look=look(m("HeroGold"),
                                      rbox((0.08, r * 0.8, r * 0.9), 0.03, at=(cx - r * 1.0, cy - r * 0.25, cz + 0.02)),
                                      rbox((0.08, r * 0.8, r * 0.9), 0.03, at=(cx + r * 1.0, cy - r * 0.25, cz + 0.02)))))
    helm.add(Part("Crest", look=look(m("AccentYellow"), rbox((0.09, 0.3, r * 2.0), 0.04, at=(cx, cy + r * 1.0, cz - 0.05)))))
    tw, th, td = rig.d["torso"]
    for side, arm in ((-1, "ArmL"), (1, "ArmR")):
        rig.attach("Body/" + arm, Part("Pauldron", look=look(m("HeroGold"), sphere(0.2, at=(side * 0.03, 0.03, 0),
                                                                               scale=(1.15, 0.8, 1.15)))))
    rig.attach("Body", Part("Belt", look=look(m("HeroBlue"), rbox((tw * 1.04, 0.11, td * 1.04), 0.05, at=(0, 0.1, 0)))))
    rig.attach("Body", Part("Skirt", look=look(m("HeroBlue"), cylinder(tw * 0.52, 0.16, at=(0, 0.0, 0), scale=(1, 1, 0.85)))))
    rig.attach("Body/ArmR", spear(m)).pos = rig.hand_pos()
    rig.attach("Body/ArmL", tower_shield(m)).pos = (0.0, -rig.d["arm_len"] * 0.55, 0.12)

    def thrust(length, wind, strike, start=0.0, weapon_wind=95, weapon_strike=170, arm_wind=-20, arm_strike=-80):
        return [(0, Z0)] + ([(start, Z0)] if start > 0 else []) + [
            (wind, (arm_wind, 0, 10)), (strike, (arm_strike, 0, 0)), (strike + 0.14, (arm_strike + 6, 0, 0)), (length, Z0)], [
            (0, Z0)] + ([(start, Z0)] if start > 0 else []) + [
            (wind, (weapon_wind, 0, 0)), (strike, (weapon_strike, 0, 0)), (strike + 0.14, (weapon_strike - 5, 0, 0)), (length, Z0)]

    arm0, spear0 = thrust(0.85, 0.3, 0.42)
    arm1, spear1 = thrust(0.95, 0.42, 0.55, start=0.22)
    attacks = {
        # Spear thrust behind the raised shield.
        "Attack0": (Clip(0.85)
                    .rot(P("Body/ArmR"), arm0).rot(P("Body/ArmR/Weapon"), spear0)
                    .rot(P("Body/ArmL"), [(0, Z0), (0.3, (-55, 0, 10)), (0.6, (-50, 0, 10)), (0.85, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.3, (-4, 22, 0)), (0.42, (12, -12, 0)), (0.85, Z0)])
                    .rot(P("LegL"), [(0, Z0), (0.42, (-28, 0, 0)), (0.85, Z0)])
                    .rot(P("LegR"), [(0, Z0), (0.42, (16, 0, 0)), (0.85, Z0)])
                    .pos(P(""), [(0, Z0), (0.3, (0, 0, -0.06)), (0.42, (0, -0.04, 0.28)), (0.6, (0, -0.03, 0.24)), (0.85, Z0)])
                    .event(0.42, "DealDamages").event(0.85, "EndAttack")),
        # Shield bash, then the thrust.
        "Attack1": (Clip(0.95)
                    .rot(P("Body/ArmL"), [(0, Z0), (0.14, (-30, 0, 20)), (0.24, (-88, 0, 15)), (0.4, (-60, 0, 10)), (0.95, Z0)])
                    .rot(P("Body/ArmR"), arm1).rot(P("Body/ArmR/Weapon"), spear1)
                    .rot(P("Body"), [(0, Z0), (0.24, (10, -28, 0)), (0.42, (-2, 20, 0)), (0.55, (12, -10, 0)), (0.95, Z0)])
                    .pos(P(""), [(0, Z0), (0.24, (0, 0, 0.2)), (0.42, (0, 0, 0)), (0.55, (0, -0.04, 0.28)), (0.95, Z0)])
                    .event(0.24, "CamShakeLight").event(0.55, "DealDamages").event(0.95, "EndAttack")),
        # Overhead stab: spear raised above the head, driven down into the enemy.
        "Attack2": (Clip(0.92)
                    .rot(P("Body/ArmR"), [(0, Z0), (0.32, (-165, 0, 6)), (0.44, (-102, 0, 2)), (0.6, (-100, 0, 2)), (0.92, Z0)])
                    .rot(P("Body/ArmR/Weapon"), [(0, Z0), (0.32, (-85, 0, 0)), (0.44, (-158, 0, 0)), (0.6, (-155, 0, 0)),
                                                 (0.92, Z0)])
                    .rot(P("Body/ArmL"), [(0, Z0), (0.32, (-45, 0, 5)), (0.92, Z0)])
                    .rot(P("Body"), [(0, Z0), (0.32, (-10, 10, 0)), (0.45, (16, 0, 0)), (0.92, Z0)])
                    .pos(P(""), [(0, Z0), (0.3, (0, 0.16, 0)), (0.44, (0, -0.04, 0.2)), (0.92, Z0)])
                    .event(0.44, "DealDamages").event(0.44, "CamShakeLight").event(0.92, "EndAttack")),
    }
    return rig, attacks


def goldie(m):
    """The rich hostage: a merchant in gold with a top hat and a money bag; never deployed."""
    rig = Humanoid(m, {"torso": (0.7, 0.58, 0.54), "torso_round": 0.24, "head_r": 0.35, "hip": 0.4},
                   {"skin": "SkinLight", "torso": "HeroGold", "arms": "HeroGold", "hands": "HeroCream",
                    "legs": "SuitNavy", "feet": "HairBlack"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    hat = rig.attach("Body/Head", Part("TopHat", pos=(cx, cy + r * 0.7, cz), rot=(-6, 0, 0)))
    hat.add(Part("Brim", look=look(m("SuitNavy"), cylinder(r * 1.25, 0.05, seg=22))))
    hat.add(Part("Crown", look=look(m("SuitNavy"), cylinder(r * 0.78, 0.5, at=(0, 0.26, 0), seg=20))))
    hat.add(Part("Band", look=look(m("AccentRed"), cylinder(r * 0.8, 0.08, at=(0, 0.07, 0), seg=20))))
    rig.attach("Body/Head", Part("Moustache", look=look(m("HairBrown"),
               capsule(0.05, 0.3, at=(cx - 0.1, cy - r * 0.28, cz + r * 0.93), rot=(0, 0, 62)),
               capsule(0.05, 0.3, at=(cx + 0.1, cy - r * 0.28, cz + r * 0.93), rot=(0, 0, -62)))))
    tw, th, td = rig.d["torso"]
    rig.attach("Body", Part("Vest", look=look(m("AccentRed"), rbox((tw * 0.5, th * 0.85, 0.05), 0.03,
                                                                   at=(0, th * 0.5, td / 2 - 0.005)))))
    rig.attach("Body/ArmL", Part("Offhand", pos=rig.hand_pos(), look=look(m("HeroCream"),
               sphere(0.26, at=(0, -0.22, 0.05), scale=(1, 0.95, 1)), cone(0.1, 0.16, at=(0, 0.02, 0.05)))))
    rig.attach("Body/ArmL/Offhand", Part("Sign", look=look(m("HeroGoldDeep"),
               rbox((0.16, 0.2, 0.04), 0.03, at=(0, -0.22, 0.3)))))
    return rig, {}


# Stats: force/HP at level 1 and their growth, range (m), attackCD (s), speed (m/s), animator speed.
# The push on a killed enemy is (distance × projectionForce) for one physics step, so melee heroes,
# who strike from ~2 m, push with more than ranged ones, who strike from across the step.
# Deployment: starter (a new player owns the hero, so its button has unlockByDefault: a melee and a
# ranged one) and tutorial (the button that pulses on the first level: the knight's).
HEROES = [
    dict(nick="Rowan", build=rowan, colour="#e8393c", force=4.0, force_up=0.8, hp=32.0, hp_up=5.0, range=2.0,
         attack_cd=1.0, speed=3.5, anim=1.0, push=300.0, lift=350.0, wish=500, exp=(10, 15),
         fx_hits=["Fx/HitSpark", "Fx/HitSteel"], ground=["Fx/Dust"], starter=True, tutorial=True),
    dict(nick="Wren", build=wren, colour="#2ccbea", force=3.0, force_up=0.6, hp=16.0, hp_up=2.5, range=9.0,
         attack_cd=1.1, speed=3.6, anim=1.0, push=70.0, lift=300.0, wish=500, exp=(10, 15),
         projectile="Projectiles/Arrow", projectile_speed=18.0,
         fx_hits=["Fx/HitArrow", "Fx/HitSpark"], ground=["Fx/Dust"], starter=True),
    dict(nick="Brock", build=brock, colour="#ff8a1c", force=8.0, force_up=1.5, hp=52.0, hp_up=8.0, range=2.2,
         attack_cd=1.8, speed=2.8, anim=0.85, push=300.0, lift=420.0, wish=900, exp=(12, 16),
         fx_hits=["Fx/HitImpact", "Fx/HitSpark"], ground=["Fx/Dust", "Fx/Slam"]),
    dict(nick="Vex", build=vex, colour="#ff4f9d", force=2.4, force_up=0.5, hp=18.0, hp_up=3.0, range=1.8,
         attack_cd=0.55, speed=4.6, anim=1.35, push=200.0, lift=260.0, wish=700, exp=(10, 14),
         fx_hits=["Fx/HitSlash", "Fx/HitSpark"], ground=["Fx/Dust"]),
    dict(nick="Tarn", build=tarn, colour="#ffd21f", force=3.6, force_up=0.7, hp=46.0, hp_up=7.0, range=3.0,
         attack_cd=1.3, speed=3.0, anim=1.0, push=320.0, lift=300.0, wish=1000, exp=(12, 16),
         fx_hits=["Fx/HitSteel", "Fx/HitImpact"], ground=["Fx/Dust"]),
    dict(nick="Ozric", build=ozric, colour="#6b5cff", force=6.0, force_up=1.2, hp=14.0, hp_up=2.0, range=8.0,
         attack_cd=1.9, speed=3.2, anim=0.9, push=90.0, lift=450.0, wish=1200, exp=(11, 16),
         projectile="Projectiles/MagicOrb", projectile_speed=9.0,
         fx_hits=["Fx/HitMagic", "Fx/HitMagicBurst"], ground=["Fx/Dust", "Fx/CastFlash"]),
]

RICH = dict(nick="Goldie", build=goldie, colour="#f5b927", force=1.0, force_up=0.0, hp=10.0, hp_up=0.0, range=2.0,
            attack_cd=1.0, speed=3.0, anim=1.0, push=0.0, lift=0.0, wish=0, exp=(10, 15),
            fx_hits=["Fx/HitSpark"], ground=["Fx/Dust"], rich=True)

# Every hero of the game, in the order of the hero registry and of the deployment buttons. A new
# hero is one entry here: the generator writes its template, its portrait, its place in the registry
# (Roster/HeroManager) and its deployment button (Roster/DeployButtons).
ROSTER = HEROES + [RICH]


def weapon_rest(rig):
    """Rest X angle of the right-hand prop, or None without one."""
    try:
        return rig.part("Body/ArmR/Weapon").rot[0]
    except KeyError:
        return None


def standard_clips(rig, speed=3.5, animator_speed=1.0):
    """The clips every hero shares. The walk's cycle follows the hero's speed (and is stretched by its
    animator speed, which the game applies to every clip), so faster heroes take quicker steps
    instead of sliding."""
    w = weapon_rest(rig)
    return {
        "Deploy": motions.deploy(P, weapon_rest=w),
        "Idle": motions.idle(P),
        "Walk": motions.walk(P, length=round(0.62 * 3.5 / speed * animator_speed, 3)),
        "Cast": motions.cast(P, weapon_rest=w),
        "Hostage": motions.hostage(P),
        "Freed": motions.freed(P),
        "Yes": motions.cheer(P, weapon_rest=w),
        "No": motions.refuse(P),
    }


def unit_stats(kind):
    """The Hero fields a hero's or a boss's template takes from its stats (`kind`)."""
    fields = {
        "iHero": "UI/Portraits/" + kind["nick"],
        "secondaryColor": kind["colour"],
        "activationTime": 2.0,
        "maxHPbase": kind["hp"],
        "addedMaxHPPerLevel": kind["hp_up"],
        "force": kind["force"],
        "addedForcePerLevel": kind["force_up"],
        "projectionForce": kind["push"],
        "projectionUpForce": kind["lift"],
        "range": kind["range"],
        "attackCD": kind["attack_cd"],
        "speed": kind["speed"],
        "animatorSpeed": kind["anim"],
        "recruitWish": kind["wish"],
        "baseMaxExp": kind["exp"][0],
        "addedMaxExpPerLevel": kind["exp"][1],
        "fxHits": kind["fx_hits"],
        "fxDie": "Fx/Poof",
        "fxLevelUp": "Fx/LevelUp",
        "eyesPos": ["./Model/Body/Head/EyeL", "./Model/Body/Head/EyeR"],
        "hands": ["./Model/Body/ArmL/HandL", "./Model/Body/ArmR/HandR"],
    }
    return fields


def projectile_fields(kind):
    """A ranged unit's projectile (nothing for a melee one)."""
    if "projectile" not in kind:
        return {}
    return {"projectile": kind["projectile"], "projectileSpeed": kind["projectile_speed"]}


def unit_components(unit, kind, controller, torso_width):
    """The components of a hero's or a boss's root: `unit` (its Hero or DarkHero) first."""
    return [
        unit,
        agent(kind["speed"]),
        {"type": "Animator", "controller": controller, "speed": kind["anim"]},
        living_capsule(),
        {"type": "AnimationEvent", "particles": kind["ground"]},
        shadow(0.62 if torso_width < 0.8 else 0.75),
    ]


def unit_clips(rig, kind, attacks, casts):
    """Every clip of a hero or a boss: the shared ones, its attacks and its casts (state -> clip)."""
    clips = standard_clips(rig, kind["speed"], kind["anim"])
    clips.update(attacks)
    clips.update(casts)
    if not attacks:
        # The rich hostage never fights; its attack states borrow the cast so the controller is whole.
        for k in range(3):
            clips["Attack%d" % k] = (motions.cast(P).event(0.4, "DealDamages").event(0.8, "EndAttack"))
    return clips


def build_hero(out, m, kind):
    nick = kind["nick"]
    rig, attacks = kind["build"](m)
    d = rig.d
    tw, th, td = d["torso"]
    root = Part(nick, layer=LAYER_LIVING_UNITS)
    root.add(rig.model)
    arms_out = tw / 2 + d["arm_r"] * 2.0
    root.add(bonds(m, torso_radius=arms_out + 0.04, leg_radius=d["leg_x"] + d["leg_r"] + 0.05,
                   chest_y=d["hip"] + th * 0.72, belly_y=d["hip"] + th * 0.3, knee_y=d["hip"] * 0.55))
    rest = RestPose(root)
    clips = unit_clips(rig, kind, attacks, powers.cast_clips(nick, P, weapon_rest(rig)))
    folder = "Animations/Heroes/" + nick
    paths = write_clips(out, folder, rest, clips)
    casts = [(trigger, state) for trigger, state, _ in powers.cast_states(nick)]
    controller = out.json(folder + "/Controller", hero_controller(paths, casts))
    hero = {"type": "Hero", "nickName": nick}
    hero.update(unit_stats(kind))
    hero["hostageObject"] = "./Bonds"
    hero.update(powers.hero_fields(nick))
    hero.update(sounds.hero_fields(nick))
    if kind.get("rich"):
        hero["isRich"] = True
    hero.update(projectile_fields(kind))
    root.comps = unit_components(hero, kind, controller, tw)
    out.json("Heroes/" + nick, root.node())
    return rig


def build_all(out, m):
    rigs = {}
    for kind in ROSTER:
        rigs[kind["nick"]] = build_hero(out, m, kind)
    roster.build(out, ROSTER)
    return rigs
